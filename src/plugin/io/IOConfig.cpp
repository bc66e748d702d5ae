#include "plugin/io/IOConfig.h"

#include <utility>

namespace velk {

IOConfig::IOConfig(IOPinConfig inputs, IOPinConfig outputs)
    : inputs_(std::move(inputs)), outputs_(std::move(outputs)) {}

bool IOConfig::setBlockSize(int frames) {
    return inputs_.setBlockSize(frames) && outputs_.setBlockSize(frames);
}

std::string IOConfig::getText() const {
    return inputs_.getText() + '/' + outputs_.getText();
}

bool IOConfig::operator==(const IOConfig& other) const {
    return getInputChannelCount() == other.getInputChannelCount() &&
           getOutputChannelCount() == other.getOutputChannelCount();
}

}  // namespace velk
