#pragma once

#include "core/bus/Radio.h"
#include "plugin/Engine.h"
#include "plugin/io/IOConfig.h"

#include <atomic>
#include <map>
#include <string>

namespace velk {

/// The hosts that are known by name.
enum class HostId {
    Cubase = 2,
    FLStudio = 4,
    Live = 5,
    Nuendo = 6,
    ProTools = 11,
    SAVIHost = 14,
    Sonar = 16,
    Tracktion = 17,
    Unknown = 19,
    NotAsked = 20,
};

/// What a plug-in knows of its host, whatever the plug-in format. An adapter supplies what only the host can answer.
/// Broadcasts changes of the sample rate.
class HostInterface : public Radio {
public:
    HostInterface() : Radio(nullptr) {}

    virtual int queryHost() { return 0; }

    Editor* getEditor() const override { return editor_; }
    virtual void setEditor(Editor* editor) { editor_ = editor; }

    /// Its channels are the buffers that the plug-in processes.
    [[nodiscard]] virtual const IOConfig& getIOConfig() const { return config_; }
    /// True when the layout is in force. [between blocks]
    virtual bool setIOConfig(const IOConfig& config);
    [[nodiscard]] virtual int getBlockSize() const { return blockSize_; }
    /// Sizes the layout's channels. [between blocks]
    virtual void setBlockSize(int frames);
    [[nodiscard]] virtual int getSampleRate() const { return sampleRate_; }
    /// A rate below 1 is ignored.
    virtual void setSampleRate(int rate);

    // These ask the host, so never call them under the plug-in's lock.

    virtual int getInputLatency() = 0;    ///< Of the host's audio device, in samples.
    virtual int getOutputLatency() = 0;   ///< Of the host's audio device, in samples.
    virtual double getTempo() = 0;        ///< Beats per minute.
    virtual double getBarPosition() = 0;  ///< Quarter notes since the start of the bar.
    virtual bool isPlaying() = 0;
    virtual std::string getHostProductString() = 0;

    /// `pattern` lists texts to look for in the host's product string, separated by "|"; empty stands for `name`.
    /// An ID keeps its first entry.
    void addHostName(HostId id, std::string name, std::string pattern = {});
    /// Asks the host the first time only. Of several matches the highest ID wins.
    HostId getHostId();
    std::string getHostName();

protected:
    /// Runs the host's buffers through the plug-in by way of the layout's channels, in pieces of at most the block
    /// size. So the plug-in never sees the host's memory, and any of the buffers may be one and the same.
    /// A null input is silence; a null output goes to the first. Without a block size, as after a failed change, the
    /// outputs are silent. [audio thread]
    void processInPieces(Plugin& plugin, const float* const* inputs, float* const* outputs, int frames);

private:
    struct KnownHost {
        std::string name;
        std::string pattern;
    };

    std::atomic<HostId> hostId_ = HostId::NotAsked;
    std::atomic<Editor*> editor_ = nullptr;
    IOConfig config_;
    std::atomic<int> blockSize_ = 0;
    std::atomic<int> sampleRate_ = Engine::kDefaultSampleRate;
    std::map<HostId, KnownHost> knownHosts_;
};

}  // namespace velk
