#pragma once

#include "dsp/bands/BandResponse.h"
#include "dsp/bands/EQBase.h"

#include <span>

namespace velk {

enum class ResponseKind { Magnitude = 0, Phase = 1 };

/// A band that can report its response. Each operation fills all of `out`, which has at least three points.
/// [any thread, also while the settings change]
template <class T> class EQ : public EQBase {
public:
    using EQBase::EQBase;

    /// For drawing: plain values on a logarithmic axis.
    virtual void getResponse(FrequencyRange range, ResponseKind kind, std::span<T> out) const {
        const ResponseGrid grid{range, ResponseAxis::Logarithmic, ResponseForm::Display};
        if (kind == ResponseKind::Phase) {
            getPhaseResponse(grid, out);
        } else {
            getMagnitudeResponse(grid, out);
        }
    }

    /// Linear factors.
    virtual void getMagnitudeResponse(const ResponseGrid& grid, std::span<T> out) const = 0;
    /// Radians.
    virtual void getPhaseResponse(const ResponseGrid& grid, std::span<T> out) const = 0;
    /// For bands that have a response of their own kind to offer.
    virtual void fillResponse(const ResponseGrid& grid, std::span<T> out) const = 0;
};

}  // namespace velk
