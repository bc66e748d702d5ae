#include "plugin/io/IOPin.h"

#include "core/simd/Loops.h"

#include <algorithm>

namespace velk {

IOPin::IOPin(PinKind kind, std::initializer_list<const IOChannel<float>*> channels) : kind_(kind) {
    for (const auto* channel : channels) channels_.push_back(channel ? *channel : IOChannel<float>());
    equalizeFrameCounts();
}

IOPin::IOPin(const IOPin& other) : kind_(other.kind_), channels_(other.channels_) {
    equalizeFrameCounts();
}

IOChannel<float>* IOPin::getChannelByRole(ChannelRole role) {
    return getChannel(getChannelIndex(role));
}

const IOChannel<float>* IOPin::getChannelByRole(ChannelRole role) const {
    return getChannel(getChannelIndex(role));
}

float* IOPin::getChannelDataByRole(ChannelRole role) {
    auto* channel = getChannelByRole(role);
    return channel ? channel->getData() : nullptr;
}

const float* IOPin::getChannelDataByRole(ChannelRole role) const {
    const auto* channel = getChannelByRole(role);
    return channel ? channel->getData() : nullptr;
}

bool IOPin::setChannel(int index, const IOChannel<float>& channel) {
    auto* target = getChannel(index);
    if (target) *target = channel;
    return target != nullptr;
}

bool IOPin::setChannelByRole(ChannelRole role, const IOChannel<float>& channel) {
    return setChannel(getChannelIndex(role), channel);
}

bool IOPin::setChannelBuffer(ChannelRole role, float* data, int frames) {
    auto* channel = getChannelByRole(role);
    if (channel) channel->wrap(data, frames);
    return channel != nullptr;
}

bool IOPin::setSize(int frames) {
    for (auto& channel : channels_) channel.setSize(frames);
    return true;
}

void IOPin::setFrameCount(int frames) {
    for (auto& channel : channels_) channel.setValidCount(frames);
}

void IOPin::clear() {
    for (auto& channel : channels_) channel.clear();
}

void IOPin::scale(float gain) {
    for (auto& channel : channels_) simd::scale(channel.block(), gain);
}

void IOPin::flushDenormals() {
    for (auto& channel : channels_) simd::transform(channel.block(), simd::flushTiny, channel.getData());
}

void IOPin::copyAll(const IOPin& source) {
    for (int i = 0; i < countCommonChannels(source); ++i) channels_[i].copyFrom(source.channels_[i]);
}

void IOPin::addAll(const IOPin& source) {
    for (int i = 0; i < countCommonChannels(source); ++i) channels_[i].addFrom(source.channels_[i]);
}

bool IOPin::appendAll(const IOPin& source) {
    bool hasRoom = true;
    for (int i = 0; i < countCommonChannels(source); ++i) hasRoom &= channels_[i].appendFrom(source.channels_[i]);
    return hasRoom;
}

void IOPin::addToEach(const IOChannel<float>& source) {
    for (auto& channel : channels_) channel.addFrom(source);
}

bool IOPin::appendToEach(const IOChannel<float>& source) {
    bool hasRoom = true;
    for (auto& channel : channels_) hasRoom &= channel.appendFrom(source);
    return hasRoom;
}

void IOPin::equalizeFrameCounts() {
    setFrameCount(std::ranges::min_element(channels_, {}, &IOChannel<float>::getValidCount)->getValidCount());
}

int IOPin::countCommonChannels(const IOPin& other) const {
    return std::min(getChannelCount(), other.getChannelCount());
}

}  // namespace velk
