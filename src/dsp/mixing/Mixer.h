#pragma once

#include "core/bus/Radio.h"
#include "core/threads/CopyableAtomic.h"
#include "plugin/io/IOPin.h"

#include <optional>

namespace velk {

/// How a source s joins a destination d, with the gain g and the softness k.
enum class SumMode {
    Add = 0,     ///< d + g s
    Soft = 1,    ///< g (d + s - k d s)
    Ducked = 2,  ///< d + g s (1 - k |d|)
};

/// What a signal in the centre loses between mono and stereo.
enum class PanLaw { Minus3dB = 0, Compromise = 1, Minus6dB = 2 };

/// Adds or copies one mono or stereo pin into another with gain and pan; it leaves other kinds alone.
class Mixer : public Radio {
public:
    using Radio::Radio;

    void setSumMode(SumMode mode) { sumMode_ = mode; }
    void setSoftness(float softness) { softness_ = softness; }
    void setPanLaw(PanLaw law) { panLaw_ = law; }

    /// [audio thread] `pan` runs from 0, left, to 1, right.
    void mix(IOPin& destination, const IOPin& source, float gain, float pan) const;
    /// [audio thread] As mix(), but replaces what the destination holds.
    void set(IOPin& destination, const IOPin& source, float gain, float pan) const;

private:
    /// Without a mode, the source replaces the destination.
    void route(IOPin& destination, const IOPin& source, float gain, float pan, std::optional<SumMode> mode) const;
    void combine(IOChannel<float>& destination, const IOChannel<float>& source, float gain,
                 std::optional<SumMode> mode) const;

    CopyableAtomic<SumMode> sumMode_ = SumMode::Add;
    CopyableAtomic<PanLaw> panLaw_ = PanLaw::Compromise;
    CopyableAtomic<float> softness_ = 0.0f;
};

}  // namespace velk
