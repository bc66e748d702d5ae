#include "plugin/io/IOPinStereo.h"

namespace velk {

IOPinStereo::IOPinStereo(const IOChannel<float>* left, const IOChannel<float>* right)
    : IOPin(PinKind::Stereo, {left, right}) {}

std::unique_ptr<IOPin> IOPinStereo::clone() const {
    return std::make_unique<IOPinStereo>(*this);
}

int IOPinStereo::getChannelIndex(ChannelRole role) const {
    return role == ChannelRole::Right || role == ChannelRole::Side ? 1 : 0;
}

void IOPinStereo::copyFrom(const IOPin& source) {
    if (source.getKind() == PinKind::Surround51) return;
    for (const auto role : {ChannelRole::Left, ChannelRole::Right}) {
        getChannelByRole(role)->copyFrom(*source.getChannelByRole(role));
    }
}

void IOPinStereo::addFrom(const IOPin& source) {
    if (source.getKind() == PinKind::Mono) addToEach(*source.getChannel(0));
    if (source.getKind() == PinKind::Stereo) addAll(source);
}

bool IOPinStereo::appendFrom(const IOPin& source) {
    if (source.getKind() == PinKind::Mono) return appendToEach(*source.getChannel(0));
    return source.getKind() == PinKind::Surround51 || appendAll(source);
}

}  // namespace velk
