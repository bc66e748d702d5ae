#pragma once

#include "core/bus/ParameterMessage.h"
#include "dsp/bands/EQFFT.h"
#include "eq/Keys.h"

namespace ZVK {

/// A band on its section's FFT engine. The section sets all its values.
template <class FFTEngine> class EQBand : public velk::EQFFT {
public:
    EQBand(velk::Module* owner, FFTEngine* engine) : EQFFT(owner, engine) {
        Radio::follow(Key::BoostCharacter);
        Radio::follow(Key::CutCharacter);
    }

    /// A new character has the band's curve redrawn.
    bool receive(const velk::Message& message) override {
        const auto* change = message.as<velk::ParameterMessage>(velk::ParameterCode::ValueChanged);
        if (!change || (change->name != Key::BoostCharacter && change->name != Key::CutCharacter))
            return EQFFT::receive(message);
        update();
        return true;
    }
};

}  // namespace ZVK
