/*
 * Copies the first input channel to the first output, then lets the base mix previews on top.
 */
#include "plugin/EngineEffect.h"

#include "plugin/io/IOPinConfig.h"

namespace velk {

void EngineEffect::setBlockSize(int frames) {
    // The base stores the size that getBlockSize() returns below.
    Engine::setBlockSize(frames);
    workPin_.setBlockSize(getBlockSize());
}

void EngineEffect::process(IOPinConfig& inputs, IOPinConfig& outputs, int frames) {
    const IOChannel<float>* in = inputs.getChannel(0);
    IOChannel<float>* out = outputs.getChannel(0);
    if (in && out) out->copyFrom(*in);
    Engine::process(inputs, outputs, frames);
}

}  // namespace velk
