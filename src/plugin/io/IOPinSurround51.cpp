#include "plugin/io/IOPinSurround51.h"

namespace velk {
namespace {

enum Position { Left, Right, Center, LowFrequency, LeftSurround, RightSurround };

// Where a copy of a smaller pin lands.
constexpr int kCopyOfLeft = 1;
constexpr int kCopyOfRight = 3;

}  // namespace

IOPinSurround51::IOPinSurround51(const IOChannel<float>* left, const IOChannel<float>* right,
                                 const IOChannel<float>* center, const IOChannel<float>* lowFrequency,
                                 const IOChannel<float>* leftSurround, const IOChannel<float>* rightSurround)
    : IOPin(PinKind::Surround51, {left, right, center, lowFrequency, leftSurround, rightSurround}) {}

std::unique_ptr<IOPin> IOPinSurround51::clone() const {
    return std::make_unique<IOPinSurround51>(*this);
}

int IOPinSurround51::getChannelIndex(ChannelRole role) const {
    switch (role) {
    case ChannelRole::Right:
    case ChannelRole::Side: return Right;
    case ChannelRole::Center: return Center;
    case ChannelRole::LowFrequency: return LowFrequency;
    case ChannelRole::LeftSurround: return LeftSurround;
    case ChannelRole::RightSurround: return RightSurround;
    default: return Left;
    }
}

void IOPinSurround51::copyFrom(const IOPin& source) {
    if (source.getKind() == PinKind::Surround51) {
        copyAll(source);
        return;
    }
    getChannel(kCopyOfLeft)->copyFrom(*source.getChannelByRole(ChannelRole::Left));
    getChannel(kCopyOfRight)->copyFrom(*source.getChannelByRole(ChannelRole::Right));
    for (int i = 0; i < getChannelCount(); ++i) {
        if (i != kCopyOfLeft && i != kCopyOfRight) getChannel(i)->clear();
    }
}

void IOPinSurround51::addFrom(const IOPin& source) {
    if (source.getKind() == PinKind::Mono) addToEach(*source.getChannel(0));
    if (source.getKind() == PinKind::Stereo) addAll(source);
}

bool IOPinSurround51::appendFrom(const IOPin& source) {
    if (source.getKind() == PinKind::Mono) return appendToEach(*source.getChannel(0));
    return source.getKind() == PinKind::Surround51 || appendAll(source);
}

}  // namespace velk
