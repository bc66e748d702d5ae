/*
 * Turns parameter changes into one magnitude and phase curve and runs the audio through it.
 * receive() sorts each change: band and shared values end in update(), which rebuilds the response
 * when a band or the phase amount differs from what was last published, while dynamic values go
 * straight to the transform. process() runs the engine, whose relay hands each spectrum to this
 * section's transform or to that of the linked section, and then applies the gain. Parameter
 * changes have an effect here only once createBands() has made the bands.
 */
#include "eq/section/EQSection.h"

#include "params/ParameterEnum.h"
#include "params/ParameterValue.h"
#include "params/Settings.h"
#include "plugin/Plugin.h"

#include <algorithm>
#include <cmath>

namespace ZVK {

using namespace velk;

namespace {

// The window acts twice, so a frame carries its square, and squared Hann windows a quarter of a
// frame apart add up to a constant. The order must stay native, because the transform matches its
// factors to bins by the engine's getBinOrder().
constexpr Framing kFraming{.overlap = 4,
                           .window = WindowShape::Hann,
                           .windowing = {Windowing::BeforeForward, Windowing::AfterInverse},
                           .order = SpectrumOrder::Native};

struct EdgeFilter {
    BandType type;
    float position;
};

constexpr EdgeFilter kLowEdge{BandType::LowCut, 0.15f};
constexpr EdgeFilter kHighEdge{BandType::HighCut, 0.85f};
constexpr float kEdgeQ = 0.4f;
constexpr float kHighestLowCut = 2000.0f;  // Hz.
constexpr float kLowestHighCut = 1000.0f;
constexpr float kSlopePerStep = 6.0f;

// The qualified calls run EQBase's own setters, whatever a derived band overrides.
void makeEdgeFilter(EQBase& band, const EdgeFilter& edge) {
    band.setType(edge.type);
    band.setTypeLocked(true);
    band.EQBase::setFrequency(edge.position);
    band.EQBase::setQ(kEdgeQ);
    band.setGain(0.0f);
}

// The parameter counts from 0, so value 0 gives a slope of 6 and value 3 gives 24.
float toSlope(const ParameterMessage& change) {
    return static_cast<float>(change.data.asInt() + 1) * kSlopePerStep;
}

/// Whoever turns a knob in the editor wants to hear it, so the switch beside that knob goes on.
void switchOnIfEdited(const ParameterMessage& change, std::string_view switchName) {
    // Values that come with another source, such as Source::Loaded, leave the switch as it is.
    if (change.source != Source::Editor || !change.sender) return;
    if (Settings* group = change.sender->getSettings()) group->setBool(switchName, true, Source::Editor);
}

}  // namespace

// There are size / 2 bins, so a size of 4096 gives 2048. The transform is built from the engine's
// bin order, so engine_ must stay declared before transform_.
template <class FFTEngine>
EQSection<FFTEngine>::EQSection(Module* owner, int size)
    : Effect(owner), engine_(owner, size, kFraming), transform_(engine_.getBinOrder()), gainer_(owner),
      magnitude_(size / 2, 1.0f), phase_(size / 2) {
    engine_.addTransform(&relay_);
}

template <class FFTEngine> EQSection<FFTEngine>::~EQSection() {
    tuneOutOfAll();
}

// Can be called again, since the old bands go first. The magnitudes return to 1 to match the flat
// response that prepare() publishes.
template <class FFTEngine> void EQSection<FFTEngine>::createBands(int count) {
    release();
    std::ranges::fill(magnitude_, 1.0f);
    transform_.prepare();
    for (int index = 0; index < count; ++index) addBand(index, count);
    // Comes after the bands exist, because receive() passes changes on to Effect while there are
    // none.
    followParameters();
    transform_.setEnabled(true);
}

template <class FFTEngine> void EQSection<FFTEngine>::addBand(int index, int count) {
    // The band lives on the heap, so this reference and the record's hold while the vector grows.
    Band& band = *bands_.emplace_back(std::make_unique<Band>(getOwner(), &engine_));
    // The bands leave out the last bin below half the sample rate, which therefore passes unchanged.
    records_.emplace_back(band, magnitude_.size() - 1);
    // A single band counts as the first and becomes a low cut. Of three bands, 0 is the low cut, 1
    // stays a bell and 2 is the high cut.
    const bool isFirst = index == 0;
    const bool isLast = !isFirst && index == count - 1;
    if (isFirst || isLast) makeEdgeFilter(band, isFirst ? kLowEdge : kHighEdge);

    const Settings& settings = *getSettings();
    band.tuneIn(settings.findParameter(Key::Frequency, index));
    band.tuneIn(settings.findParameter(Key::Q, index));

    auto* frequency = settings.find<ParameterValue<float>>(Key::Frequency, index);
    if (!frequency) return;
    if (isFirst) frequency->setDisplayMaximum(kHighestLowCut);
    if (isLast) frequency->setDisplayMinimum(kLowestHighCut);
    // Spreads the defaults evenly inside the range: four bands get 0.2, 0.4, 0.6 and 0.8.
    frequency->setDefault(static_cast<float>(index + 1) / static_cast<float>(count + 1));
    // Needs the default set above. The source must not be Editor, or switchOnIfEdited() would turn
    // the band on.
    frequency->reset(Source::Loaded);
}

template <class FFTEngine> void EQSection<FFTEngine>::followParameters() {
    // These are looked up at the root of the settings, not in this section's own set.
    for (const auto name : {Key::EQPhaseAmount, Key::BoostCharacter, Key::CutCharacter})
        tuneIn(getSettings()->getRoot()->findParameter(name));
    for (const auto name : {Key::DynamicEQEnabled, Key::DynamicEQAmount, Key::DynamicEQInvertCuts, Key::DynamicEQRate,
                            Key::DynamicEQSmoothing, Key::DynamicEQThreshold})
        follow(name);
}

template <class FFTEngine> void EQSection<FFTEngine>::release() {
    reset();
    // The records go before the bands they were made from.
    records_.clear();
    bands_.clear();
}

template <class FFTEngine> EQBand<FFTEngine>* EQSection<FFTEngine>::getBand(int index) const {
    return index >= 0 && index < std::ssize(bands_) ? bands_[index].get() : nullptr;
}

// linked_ changes before update() reads it. On unlinking, update() then rebuilds a response that
// went stale during the link; on linking, it only takes over the other's gain. The pointer is not
// owned, so a section must be unlinked before `other` is destroyed.
template <class FFTEngine> void EQSection<FFTEngine>::setLinkedSection(EQSection* other) {
    if (other == linked_) return;
    linked_ = other;
    update();  // First, so that no frame meets a response from before the link.
    relay_.target = other ? &other->transform_ : &transform_;
}

template <class FFTEngine> bool EQSection<FFTEngine>::receive(const Message& message) {
    const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged);
    if (!change || bands_.empty()) return Effect::receive(message);

    if (change->name == Key::AutoGainEnabled) {
        autoGain_ = change->data.asBool();
        applyAutoGain();
        // The gain above is measured on the averages so far; from here they adapt quickly again.
        transform_.restartAveraging();
    } else if (setBandValue(*change) || setSharedValue(*change)) {
        update();
    } else {
        setDynamicValue(*change);
    }
    // Also true for a name that none of the branches knows, which changes nothing.
    return true;
}

template <class FFTEngine> bool EQSection<FFTEngine>::setBandValue(const ParameterMessage& change) {
    // Clones are numbered on across channels: with 6 bands, clone 14 is band 2. receive() has
    // ruled out an empty row, which would divide by 0.
    const int index = static_cast<int>(static_cast<std::size_t>(change.cloneIndex) % bands_.size());
    Band& band = *bands_[index];
    const std::string_view name = change.name;

    if (name == Key::BandActive) {
        band.setFlag(EffectFlag::Bypass, !change.data.asBool());
    } else if (name == Key::Shelving) {
        band.setType(change.data.asBool() ? getShelfType(index) : BandType::Bell);
    } else if (name == Key::EQCurve) {
        // The choice is read from the sender, not from the message. Any other kind of sender, or
        // none, leaves the curve alone.
        if (const auto* choice = dynamic_cast<const ParameterEnum<long>*>(change.sender))
            band.setCurve(static_cast<BandCurve>(choice->getValue()));
    } else if (name == Key::Frequency || name == Key::Gain || name == Key::Q) {
        if (name == Key::Frequency) band.setFrequency(change.data.asFloat());
        if (name == Key::Gain) band.setGain(change.data.asFloat());
        if (name == Key::Q) band.setQ(change.data.asFloat());
        switchOnIfEdited(change, Key::BandActive);
    } else {
        return false;
    }
    return true;
}

// With 5 bands the half is 2, so bands 0 and 1 become low shelves and 2 to 4 high shelves.
template <class FFTEngine> BandType EQSection<FFTEngine>::getShelfType(int index) const {
    return index < std::ssize(bands_) / 2 ? BandType::LowShelf : BandType::HighShelf;
}

template <class FFTEngine> bool EQSection<FFTEngine>::setSharedValue(const ParameterMessage& change) {
    const std::string_view name = change.name;
    if (name == Key::LPSlope) {
        bands_.front()->setSlope(toSlope(change));
    } else if (name == Key::HPSlope) {
        bands_.back()->setSlope(toSlope(change));
    } else if (name == Key::BoostCharacter || name == Key::CutCharacter) {
        const Character which = name == Key::BoostCharacter ? Character::Boost : Character::Cut;
        for (const auto& band : bands_) band->setCharacter(which, change.data.asFloat());
    } else if (name == Key::EQPhaseAmount) {
        // Only stored here; update() notices that it differs from the published amount.
        phaseAmount_ = change.data.asFloat();
    } else {
        return false;
    }
    return true;
}

template <class FFTEngine> void EQSection<FFTEngine>::setDynamicValue(const ParameterMessage& change) {
    DynamicEQ& dynamicEQ = transform_.getDynamicEQ();
    const std::string_view name = change.name;
    if (name == Key::DynamicEQEnabled) transform_.setDynamic(change.data.asBool());
    if (name == Key::DynamicEQInvertCuts) dynamicEQ.setInvertCuts(change.data.asBool());
    if (name == Key::DynamicEQAmount) dynamicEQ.setAmount(change.data.asFloat());
    if (name == Key::DynamicEQThreshold) dynamicEQ.setThreshold(change.data.asFloat());
    if (name == Key::DynamicEQRate) dynamicEQ.setRate(change.data.asFloat());
    if (name == Key::DynamicEQSmoothing) dynamicEQ.setSmoothing(change.data.asFloat());
    // Both knobs share one switch. Rate and smoothing do not touch it.
    if (name == Key::DynamicEQAmount || name == Key::DynamicEQThreshold)
        switchOnIfEdited(change, Key::DynamicEQEnabled);
}

template <class FFTEngine> void EQSection<FFTEngine>::update() {
    if (!getPlugin() || !getPlugin()->isInitialized()) return;
    // Any flag counts, not just Bypass. The engine keeps running in process(), so a bypassed
    // section keeps its latency.
    const bool bypassed = !getFlags().isEmpty();
    transform_.setEnabled(!bypassed);
    gainer_.setFlag(EffectFlag::Bypass, bypassed);

    // Nobody hears the response of a linked section, so it waits until the link ends.
    const bool isStale =
        phaseAmount_ != publishedPhaseAmount_ || std::ranges::any_of(records_, &BandRecord::hasChanged);
    // While linked, nothing is published and the section stays stale, which makes update() rebuild
    // once the link has ended. The rebuild precedes the gain, which is measured on the new
    // magnitudes.
    if (isStale && !linked_) rebuildResponse();
    if (isStale || linked_) gainer_.setGain(findAutoGain());
}

// Magnitudes multiply and so start at 1, phases add and so start at 0: bands of 2 and 0.5 at a bin
// give 1, turns of 0.3 and -0.1 give 0.2. With an amount of 0, phase_ may hold old sums, but
// Response::assign() does not read them then.
template <class FFTEngine> void EQSection<FFTEngine>::rebuildResponse() {
    Bins* phase = phaseAmount_ != 0.0f ? &phase_ : nullptr;
    std::ranges::fill(magnitude_, 1.0f);
    if (phase) std::ranges::fill(*phase, 0.0f);
    for (BandRecord& record : records_) record.addTo(magnitude_, phase);
    transform_.setResponse(magnitude_, phase_, phaseAmount_);
    publishedPhaseAmount_ = phaseAmount_;
}

template <class FFTEngine> float EQSection<FFTEngine>::findAutoGain() {
    if (linked_) return linked_->gainer_.getGain();
    return autoGain_ ? transform_.measureAutoGain(magnitude_, getHostSampleRate()) : 1.0f;
}

template <class FFTEngine> float EQSection<FFTEngine>::applyAutoGain() {
    const float gain = findAutoGain();
    gainer_.setGain(gain);
    // A gain of 1 shows as 0 and a gain of 0.5 as minus kDecibelsPerDoubling. Without the
    // parameter the gain still applies.
    if (auto* amount = getSettings()->template find<ParameterValue<float>>(Key::AutoGainAmount))
        amount->setDisplayValue(kDecibelsPerDoubling * std::log2(gain), Source::Internal);
    return gain;
}

template <class FFTEngine> void EQSection<FFTEngine>::setSampleRate(int rate) {
    for (const auto& band : bands_) band->setSampleRate(rate);
    Effect::setSampleRate(rate);
}

template <class FFTEngine> void EQSection<FFTEngine>::reset() {
    for (const auto& band : bands_) band->reset();
    engine_.reset();
}

template <class FFTEngine> int EQSection<FFTEngine>::process(const IOChannel<float>& in, IOChannel<float>& out) {
    engine_.process(in, out);
    // The gainer works in place on what the engine has just written.
    return gainer_.process(out);
}

template <class FFTEngine> void EQSection<FFTEngine>::Relay::processSpectrum(std::span<float> spectrum) {
    // The target is read once per spectrum, so a change of link cannot split one between two
    // transforms. While linked, the other's transform averages this section's spectra too, so both
    // sections must be processed on the same thread.
    target.load()->processSpectrum(spectrum);
}

// The member functions are defined only in here, so another engine type needs its own line, and an
// extern one in the header.
template class EQSection<FFT<float>>;

}  // namespace ZVK
