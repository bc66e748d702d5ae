#pragma once

#include "core/bus/Radio.h"
#include "plugin/io/IOChannel.h"

#include <atomic>
#include <deque>
#include <memory>
#include <string>

namespace velk {

class Engine;
class IOPinConfig;
class Program;
class Sample;
class ZoneManager;
struct Region;

/// One processing unit of a plug-in: a copy of the parameter tree and the engine that works by it.
/// A module is its own owner, and shares its plug-in's lock.
class Module : public Radio {
public:
    static constexpr int kTempBufferCount = 32;
    static constexpr int kTempBufferSize = 16384;

    Module(Plugin* plugin, const Settings& definition);
    ~Module() override;

    /// Initializes the parameters, then creates and initializes the engine.
    void initialize() override;
    /// Has the persistent parameters store their values.
    void release() override;
    virtual void resume();
    /// Does nothing while the module is inactive. [audio thread]
    void process(IOPinConfig& inputs, IOPinConfig& outputs, int frames);

    Plugin* getPlugin() const override { return plugin_; }
    void setPlugin(Plugin* plugin) { plugin_ = plugin; }
    [[nodiscard]] Settings* getSettings() const { return settings_.get(); }
    /// Null until the module is initialized.
    [[nodiscard]] Engine* getEngine() const { return engine_.get(); }
    void setEngine(std::unique_ptr<Engine> engine);
    /// This module's part of the current preset. Use it under the plug-in's lock.
    [[nodiscard]] Program* getProgram() const;
    /// Null unless the product is a sampler.
    [[nodiscard]] ZoneManager* getZoneManager() const;

    [[nodiscard]] int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }
    [[nodiscard]] const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    [[nodiscard]] float getGain() const { return gain_; }
    void setGain(float gain) { gain_ = gain; }

    /// See Engine::previewSample; it starts at once.
    void previewSample(const Sample& sample, const Region& region);

    [[nodiscard]] int getLatency() const;
    /// Hz, in the plug-in's current tuning. [any thread, audio included]
    [[nodiscard]] double getNoteFrequency(int key, double cents) const;

    /// Lends a scratch buffer. Allocates only when all are out. [one thread at a time]
    [[nodiscard]] IOChannel<float>* getTempBuffer();
    void releaseTempBuffer(const IOChannel<float>* channel);

private:
    struct TempBuffer {
        IOChannel<float> channel{kTempBufferSize};
        bool free = true;
    };

    Plugin* plugin_;
    int index_ = 0;
    std::string name_;
    std::atomic<bool> active_ = true;
    std::atomic<float> gain_ = 1.0f;
    std::deque<TempBuffer> tempBuffers_;  ///< Growing it leaves the lent channels where they are.
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace velk
