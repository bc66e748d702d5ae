#pragma once

#include "plugin/HostInterface.h"
#include "plugin/ProcessGate.h"
#include "plugin/vst/AudioEffectX.h"
#include "plugin/vst/ChunkShelf.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace velk {

class File;
class Parameter;
class ParameterMessage;
class Thread;
class VSTEditor;

/// One plug-in instance as a VST 2.4 host sees it, and that host as the plug-in sees it.
///
/// Hosts are trusted with little: any call may come on any thread, during processing, and with any buffers.
class VSTPlugin : public HostInterface, public vst::AudioEffectX {
public:
    /// Larger blocks, announced or not, are processed in pieces.
    static constexpr int kMaxBlockSize = 16384;

    /// Creates the plug-in and its editor, and ends suspended. The mission must have started.
    /// Throws whatever the plug-in's initialization throws.
    VSTPlugin(void* moduleHandle, vst::audioMasterCallback host, const IOConfig& layout);
    ~VSTPlugin() override;

    // The host, for the plug-in

    void release() override;
    Plugin* getPlugin() const override { return plugin_.get(); }
    /// Tells the host of edits in the editor, and passes on to the plug-in what is not its own business.
    bool receive(const Message& message) override;
    /// Asks the host. With the editor open it only tells the user that the change must wait. [editor thread]
    bool setIOConfig(const IOConfig& config) override;
    int getInputLatency() override;
    int getOutputLatency() override;
    double getTempo() override;
    double getBarPosition() override;
    bool isPlaying() override;
    std::string getHostProductString() override { return askHostProductString(); }

    /// Whether the layout reaches as far as that channel; the host is not asked.
    [[nodiscard]] bool isInputConnected(int index) const { return index <= getIOConfig().getInputChannelCount(); }
    [[nodiscard]] bool isOutputConnected(int index) const { return index <= getIOConfig().getOutputChannelCount(); }

    /// Offered the installation's "default.fxp" at the start. Programs in the host's file format are not supported.
    virtual bool loadProgramFile(const File& /*file*/) { return false; }

private:
    // The plug-in, for the host

    void suspend() override;
    void resume() override;
    void changeSampleRate(float rate) override;
    void changeBlockSize(int frames) override;
    void askBeforeBlock() noexcept override;
    void processReplacing(float** inputs, float** outputs, int frames) override;
    void processEvents(std::span<const vst::VstEvent* const> events) override;

    void setParameter(int index, float value) override;
    float getParameter(int index) const override;
    bool canParameterBeAutomated(int index) const override;
    std::string getParameterName(int index) const override;
    std::string getParameterLabel(int index) const override;
    std::string getParameterDisplay(int index) const override;

    int getProgram() const override;
    void setProgram(int index) override;
    std::string getProgramName() const override;
    void setProgramName(std::string_view name) override;
    std::string getProgramNameIndexed(int index) const override;
    std::span<char> getChunk(bool isProgram) override;
    bool setChunk(std::string_view bytes, bool isProgram) override;

    std::string getVendorString() const override;
    std::string getProductString() const override;
    int getVendorVersion() const override;
    vst::VstPlugCategory getPlugCategory() const override;
    vst::CanDo canDo(std::string_view ability) const override;
    bool getInputProperties(int index, vst::VstPinProperties& properties) const override;
    bool getOutputProperties(int index, vst::VstPinProperties& properties) const override;

    // Life cycle
    void createPlugin(void* moduleHandle, const IOConfig& layout);
    void describePlugin();
    void detectHost();
    /// Creates the editor and starts listening.
    void initialize() override;
    void shutDown();
    bool askForIOChange();
    void reportChannelCounts(const IOConfig& config);

    // Steps of a block [audio thread]
    void followTransport(bool playing);
    void restartAfterPause(int frames);
    void watchBlockLength(int frames);
    void logBlock(float** inputs, float** outputs, int frames) const;

    // Messages
    bool onGesture(const Message& message);
    bool onEdit(const ParameterMessage& message);
    /// The parameter's host index, if the host may record it.
    [[nodiscard]] std::optional<int> findAutomationIndex(const Parameter* parameter) const;
    [[nodiscard]] static bool needsFixedBlocks();
    /// [worker] Whether the worker is to wait for another round.
    bool onWarningThread();
    void warnOfVariableBlocks();

    std::unique_ptr<Plugin> plugin_;
    std::unique_ptr<VSTEditor> editor_;
    /// Set by the block that found the lengths changing, for the worker that it then wakes.
    std::atomic<bool> isWarningDue_ = false;
    /// Only a product that needs blocks of one length has it.
    std::unique_ptr<Thread> warningThread_;

    ChunkShelf chunks_;

    ProcessGate gate_;
    std::atomic<bool> resumed_ = false;
    std::atomic<int> announcedBlockSize_ = 0;
    bool hostPlays_ = false;  ///< [audio thread] The transport, as askBeforeBlock() found it.
    // Behind the gate
    bool wasPlaying_ = false;
    /// When the last block ended, in seconds of System::getCoarseTime(), which is precise enough for a pause. A pause
    /// is the time between two blocks, however long the last one took. The first block after the start follows one.
    double lastBlockEnd_ = 0.0;
};

}  // namespace velk
