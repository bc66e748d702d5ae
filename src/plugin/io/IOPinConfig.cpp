#include "plugin/io/IOPinConfig.h"

#include "plugin/io/IOPinMono.h"
#include "plugin/io/IOPinStereo.h"
#include "plugin/io/IOPinSurround51.h"

#include <utility>

namespace velk {

IOPinConfig::IOPinConfig(PinKind kind, int count) {
    switch (kind) {
    case PinKind::Mono: setPins(IOPinMono(), count); break;
    case PinKind::Stereo: setPins(IOPinStereo(), count); break;
    default: setPins(IOPinSurround51(), count); break;
    }
}

IOPin* IOPinConfig::getPin(int index) const {
    return index >= 0 && index < getPinCount() ? pins_[index].get() : nullptr;
}

void IOPinConfig::addPin(const IOPin& pin) {
    IOPin& added = *pins_.emplace_back(pin.clone());
    for (int i = 0; i < added.getChannelCount(); ++i) channels_.push_back(added.getChannel(i));
}

void IOPinConfig::setPins(const IOPin& pin, int count) {
    const auto previous = std::exchange(pins_, {});  // `pin` may be one of them.
    channels_.clear();
    for (int i = 0; i < count; ++i) addPin(pin);
}

bool IOPinConfig::setChannel(int index, const IOChannel<float>& channel) {
    auto* target = getChannel(index);
    if (target) *target = channel;
    return target != nullptr;
}

bool IOPinConfig::setBlockSize(int frames) {
    for (const auto& pin : pins_) pin->setSize(frames);
    return true;
}

void IOPinConfig::clear() {
    for (const auto& pin : pins_) pin->clear();
}

std::string IOPinConfig::getText() const {
    std::string text;
    for (const auto& pin : pins_) {
        if (!text.empty()) text += '/';
        text += pin->getName();
    }
    return text;
}

}  // namespace velk
