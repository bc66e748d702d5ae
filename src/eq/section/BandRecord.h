#pragma once

#include "dsp/bands/EQFFT.h"
#include "eq/section/Response.h"

#include <optional>

namespace ZVK {

/// Remembers the response of one band, so that a change of one band recomputes only that one.
class BandRecord {
public:
    BandRecord(const velk::EQFFT& band, std::size_t points) : band_(&band), magnitude_(points), phase_(points) {}

    /// Whether the band would sound different from when it was last added.
    [[nodiscard]] bool hasChanged() const { return getState() != added_; }

    /// Multiplies the band into `magnitude` and, unless it is null, adds it to `phase`. A band that is off is left out.
    void addTo(Bins& magnitude, Bins* phase);

private:
    /// All that decides the response.
    struct State {
        velk::BandSettings settings;
        velk::FrequencyRange range;

        bool operator==(const State&) const = default;
    };

    /// None while the band is off.
    [[nodiscard]] std::optional<State> getState() const;

    const velk::EQFFT* band_;
    Bins magnitude_;
    Bins phase_;
    std::optional<State> added_;
    std::optional<State> ofMagnitude_;
    std::optional<State> ofPhase_;
};

}  // namespace ZVK
