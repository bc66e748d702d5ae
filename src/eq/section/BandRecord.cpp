/*
 * Caches one band's magnitude and phase, each with the state it was computed for.
 */
#include "eq/section/BandRecord.h"

#include "core/simd/Loops.h"

#include <utility>

namespace ZVK {

std::optional<BandRecord::State> BandRecord::getState() const {
    if (!band_->getFlags().isEmpty()) return std::nullopt;
    return State{band_->getBandSettings(), band_->getFrequencyRange()};
}

void BandRecord::addTo(Bins& magnitude, Bins* phase) {
    // Noted even when the band is off, so that hasChanged() then compares against none.
    added_ = getState();
    if (!added_) return;
    const velk::ResponseGrid grid{added_->range, velk::ResponseAxis::Bins, velk::ResponseForm::Processing};

    // An off band keeps its cache, so switching it back on unchanged recomputes nothing.
    if (std::exchange(ofMagnitude_, added_) != added_) band_->getMagnitudeResponse(grid, magnitude_);
    velk::simd::multiply(std::span(magnitude).first(magnitude_.size()), magnitude_.data());

    if (!phase) return;
    if (std::exchange(ofPhase_, added_) != added_) band_->getPhaseResponse(grid, phase_);
    velk::simd::add(std::span(*phase).first(phase_.size()), phase_.data());
}

}  // namespace ZVK
