#pragma once

#include "core/FourCC.h"
#include "core/bus/Message.h"

namespace velk {

/// The tick of a Timer. The times describe one tick, so a copy starts with none.
struct TimerMessage final : MessageOf<TimerMessage, TimerCode> {
    TimerMessage(Radio* from, FourCC timerTag, DataWord payload = {})
        : MessageOf(from, Code::Tick, payload), tag(timerTag) {}
    TimerMessage(const TimerMessage& other) : MessageOf(other), tag(other.tag) {}
    TimerMessage& operator=(const TimerMessage&) = delete;

    FourCC tag;            ///< Names the timer.
    double period = 0.0;   ///< Milliseconds.
    double elapsed = 0.0;  ///< Seconds since the timer started.
    double delta = 0.0;    ///< Seconds since the tick before.
};

/// Whether `message` is a tick of the timer with that tag.
inline bool isTick(const Message& message, FourCC tag) {
    const auto* tick = message.as<TimerMessage>();
    return tick && tick->tag == tag;
}

}  // namespace velk
