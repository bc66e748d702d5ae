/*
 * A latch on a level: onParameter() lights the button and starts a one-shot timer, and the timer's
 * tick or a click puts it out.
 */
#include "eq/editor/LEDOver.h"

#include "core/bus/TimerMessage.h"
#include "dsp/analysis/VUMeter.h"
#include "eq/Keys.h"
#include "params/ParameterEnum.h"

namespace ZVK {

using namespace velk;

namespace {

constexpr FourCC kHoldTimer = fourCC("LOto");
constexpr int kMillisecondsPerSecond = 1000;

}  // namespace

LEDOver::LEDOver(velk::Editor* editor) : ControlValueButton(editor) {
    // One second holds until onParameter() sets the period from LEDOverTime.
    addTimer(kHoldTimer, kMillisecondsPerSecond, EditorTimer::Mode::OneShot);
}

std::unique_ptr<Control> LEDOver::clone() const {
    return std::make_unique<LEDOver>(*this);
}

void LEDOver::initialize() {
    ControlValueButton::initialize();
    follow(Key::LEDOverTime);
    follow(getParameterName());
}

void LEDOver::release() {
    unfollow(getParameterName());
    ControlValueButton::release();
}

bool LEDOver::receive(const Message& message) {
    if (message.is(WindowCode::LeftDown, WindowCode::LeftDoubleClick) || isTick(message, kHoldTimer)) {
        setNormalizedValue(0.0f);
        return true;
    }
    // Value changes stop here and do not reach the base class, so the level itself never becomes
    // the button's value.
    if (const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged)) {
        onParameter(*change);
        return true;
    }
    return ControlValueButton::receive(message);
}

void LEDOver::onParameter(const ParameterMessage& change) {
    if (change.name == Key::LEDOverTime) {
        // The choice is in seconds and the timer wants milliseconds: 3 becomes 3000.
        if (const auto* seconds = dynamic_cast<const ParameterEnum<long>*>(change.sender))
            getTimer(kHoldTimer).setPeriod(seconds->getValue() * kMillisecondsPerSecond);
        return;
    }
    // A greeting carries whatever level the editor saw last before it was closed.
    if (change.source == Source::Greeting || change.data.asFloat() < VUMeter::kFullScale) return;
    setNormalizedValue(1.0f);
    // Each further overload starts the hold afresh, so the light goes out one full period after
    // the last one.
    getTimer(kHoldTimer).restart();
}

}  // namespace ZVK
