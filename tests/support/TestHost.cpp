/*
 * Stands in for a host: it makes a plug-in from the mission's product, brings it to the point
 * where it can process, and feeds it audio. The vector form of process only builds pointer arrays
 * for the pointer form. The editor works on the plug-in, so it is made later and destroyed
 * earlier.
 */
#include "support/TestHost.h"

#include "core/FloatMode.h"
#include "core/Mission.h"
#include "plugin/PluginInfo.h"

namespace velk::test {

IOConfig makeLayout(PinKind input, PinKind output) {
    return {IOPinConfig(input, 1), IOPinConfig(output, 1)};
}

TestHost::TestHost(const IOConfig& layout, int blockSize, int sampleRate) {
    HostInterface::setIOConfig(layout);
    // Until this returns, getPlugin() answers null.
    plugin_ = Mission::getPluginInfo().createPlugin(this, nullptr);
    plugin_->initialize();
    HostInterface::setSampleRate(sampleRate);
    plugin_->setSampleRate(sampleRate);
    plugin_->setBlockSize(blockSize);
    plugin_->resume();
}

TestHost::~TestHost() {
    tuneOutOfAll();
    plugin_->release();
    if (editor_) editor_->close();
    {
        // The lock belongs to the plug-in, so this scope must end before plugin_ is reset.
        const ScopedLock lock(plugin_->getLock());
        HostInterface::setEditor(nullptr);
    }
    editor_.reset();
    plugin_.reset();
}

Editor& TestHost::createEditor() {
    // Detached first, so that the host never points to a destroyed editor.
    setEditor(nullptr);
    editor_.reset();
    editor_ = Mission::getPluginInfo().createEditor(plugin_.get(), plugin_->getFirstModule());
    editor_->initialize();
    setEditor(editor_.get());
    return *editor_;
}

Audio TestHost::process(const Audio& input) {
    const std::size_t frames = input.front().size();
    Audio output(static_cast<std::size_t>(getIOConfig().getOutputChannelCount()), std::vector<float>(frames));
    std::vector<const float*> inputs;
    std::vector<float*> outputs;
    for (const auto& channel : input) inputs.push_back(channel.data());
    for (auto& channel : output) outputs.push_back(channel.data());
    // Fits the list to the layout: surplus channels are dropped, missing ones become null
    // pointers.
    inputs.resize(static_cast<std::size_t>(getIOConfig().getInputChannelCount()));
    process(inputs.data(), outputs.data(), static_cast<int>(frames));
    return output;
}

void TestHost::process(const float* const* inputs, float* const* outputs, int frames) {
    const FloatMode floatMode;
    processInPieces(*plugin_, inputs, outputs, frames);
}

}  // namespace velk::test
