/*
 * Builds one module from the plug-in's parameter definition and passes audio, previews and latency
 * queries on to its engine. Lookups that depend on the module's index, such as its program and
 * zones, go back to the plug-in. initialize() must come before process() and previewSample(),
 * because an active module uses its engine without checking for one.
 */
#include "plugin/Module.h"

#include "core/Log.h"
#include "core/Mission.h"
#include "params/Settings.h"
#include "plugin/Engine.h"
#include "plugin/Plugin.h"
#include "plugin/PluginInfo.h"

#include <algorithm>

namespace velk {

Module::Module(Plugin* plugin, const Settings& definition) : Radio(this), plugin_(plugin) {
    // Plugin::initialize() has already made the definition share the plug-in's lock, so this gives
    // the module that same lock before its own settings are built.
    shareLockWith(definition);
    settings_ = std::make_unique<Settings>(definition, this);
}

Module::~Module() {
    // The engine works by the settings, so it is destroyed while they still exist.
    engine_.reset();
    settings_.reset();
}

void Module::initialize() {
    tempBuffers_.resize(kTempBufferCount);
    settings_->initialize();
    setEngine(Mission::getPluginInfo().createEngine(this));
    engine_->initialize();
}

void Module::release() {
    settings_->release();
}

void Module::resume() {
    if (engine_) engine_->resume();
}

void Module::process(IOPinConfig& inputs, IOPinConfig& outputs, int frames) {
    if (active_) engine_->process(inputs, outputs, frames);
}

void Module::setEngine(std::unique_ptr<Engine> engine) {
    engine_ = std::move(engine);
}

Program* Module::getProgram() const {
    return plugin_->getProgram(index_);
}

void Module::previewSample(const Sample& sample, const Region& region) {
    engine_->previewSample(sample, region, 0);
}

ZoneManager* Module::getZoneManager() const {
    return plugin_->getZoneManager(index_);
}

int Module::getLatency() const {
    return engine_ ? engine_->getLatency() : 0;
}

double Module::getNoteFrequency(int key, double cents) const {
    return plugin_->getNoteFrequency(key, cents);
}

IOChannel<float>* Module::getTempBuffer() {
    // With the initial 32 all lent, a 33rd loan finds no free entry and adds one, which stays in
    // the pool for later loans.
    auto buffer = std::ranges::find_if(tempBuffers_, &TempBuffer::free);
    if (buffer == tempBuffers_.end()) {
        buffer = tempBuffers_.emplace(tempBuffers_.end());
        logLine(LogLevel::Verbose, "Module temporary buffers increased to %d", static_cast<int>(tempBuffers_.size()));
    }
    buffer->free = false;
    return &buffer->channel;
}

void Module::releaseTempBuffer(const IOChannel<float>* channel) {
    constexpr auto kLocation = "void __thiscall velk::Module::releaseTempBuffer(class velk::IOChannel<float> *) const";
    // Matches by address, so null or a foreign channel finds no entry and is only logged.
    const auto buffer = std::ranges::find(tempBuffers_, channel, [](const TempBuffer& each) { return &each.channel; });
    if (buffer != tempBuffers_.end()) {
        buffer->free = true;
    } else {
        logLine(LogLevel::Info, "%s: failed to release temporary buffer", kLocation);
    }
}

}  // namespace velk
