#include "plugin/io/IOPinMono.h"

namespace velk {

IOPinMono::IOPinMono(const IOChannel<float>* channel) : IOPin(PinKind::Mono, {channel}) {}

std::unique_ptr<IOPin> IOPinMono::clone() const {
    return std::make_unique<IOPinMono>(*this);
}

int IOPinMono::getChannelIndex(ChannelRole /*role*/) const {
    return 0;
}

void IOPinMono::copyFrom(const IOPin& source) {
    if (source.getKind() == PinKind::Surround51) return;
    copyAll(source);
    if (source.getKind() == PinKind::Stereo) addToEach(*source.getChannel(1));
}

void IOPinMono::addFrom(const IOPin& source) {
    if (source.getKind() == PinKind::Surround51) return;
    addAll(source);
    if (source.getKind() == PinKind::Stereo) addToEach(*source.getChannel(1));
}

bool IOPinMono::appendFrom(const IOPin& source) {
    return source.getKind() == PinKind::Surround51 || appendAll(source);
}

}  // namespace velk
