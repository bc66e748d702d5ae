/*
 * Ties an equalizer band to an FFT engine, its own or a shared one, and computes the band's
 * response on request. Messages make its two parameters known, setFrequency() and setQ() convert
 * through them into the base's values, and getBandSettings() gathers those for the response
 * functions. Audio passes only through an engine of the band's own.
 */
#include "dsp/bands/EQFFT.h"

#include "core/bus/ParameterMessage.h"
#include "dsp/bands/BandShapes.h"
#include "params/ParameterValue.h"

#include <algorithm>

namespace velk {
namespace {

constexpr std::string_view kFrequencyName = "Frequency";
constexpr std::string_view kQName = "Q";

// The pointer comes by value, so the test and the call use the same parameter even if receive()
// stores another meanwhile.
float toPlain(const ParameterValue<float>* parameter, float normalized) {
    return parameter ? parameter->toPlain(normalized) : normalized;
}

}  // namespace

EQFFT::EQFFT(Module* owner, int size) : EQ(owner), ownEngine_(std::make_unique<FFT<float>>(owner, size)) {}

EQFFT::EQFFT(Module* owner, FFT<float>* engine) : EQ(owner), sharedEngine_(engine) {}

EQFFT::~EQFFT() {
    tuneOutOfAll();
}

void EQFFT::initialize() {
    // The new engine is built while the old one still answers getSize(), and only then replaces
    // it.
    if (ownEngine_) ownEngine_ = std::make_unique<FFT<float>>(getOwner(), ownEngine_->getSize());
}

bool EQFFT::receive(const Message& message) {
    const auto* news = message.as<ParameterMessage>(ParameterCode::ValueChanged);
    if (!news || (news->name != kFrequencyName && news->name != kQName)) return EQ::receive(message);

    const auto* parameter = dynamic_cast<const ParameterValue<float>*>(message.sender);
    if (!parameter) return EQ::receive(message);
    (news->name == kFrequencyName ? frequencyParameter_ : qParameter_) = parameter;
    return true;
}

void EQFFT::setSampleRate(int rate) {
    // Read before the range moves, because setFrequencyRange() keeps the position: going from
    // 10..22050 to 10..48000 would turn 1000 Hz into about 2166.
    const float hertz = getFrequencyHz();
    EQ::setSampleRate(rate);
    // At least an octave, whatever rate a host names: in an empty range the frequency would be lost for good.
    const float lowest = getFrequencyRange().minimum;
    // With a minimum of 10, a rate of 0 gives the range 10 to 20.
    setFrequencyRange({lowest, std::max(static_cast<float>(rate) / 2, 2 * lowest)});
    setFrequencyHz(hertz);
}

int EQFFT::getLatency() const {
    const FFT<float>* engine = ownEngine_ ? ownEngine_.get() : sharedEngine_;
    return engine ? engine->getLatency() : 0;
}

int EQFFT::process(const IOChannel<float>& in, IOChannel<float>& out) {
    return ownEngine_ ? ownEngine_->process(in, out) : 0;
}

void EQFFT::setFrequency(float normalized) {
    setFrequencyHz(toPlain(frequencyParameter_, normalized));
}

void EQFFT::setQ(float normalized) {
    EQ::setQ(toPlain(qParameter_, normalized));
}

BandSettings EQFFT::getBandSettings() const {
    // Read once, so that the value and the character chosen by its sign belong together.
    const float gain = getGain();
    return {.type = getType(),
            .curve = getCurve(),
            .frequency = getFrequencyHz(),
            .gain = gain,
            .gainRange = getGainRange(),
            .q = getQ(),
            .character = getCharacter(gain < 0 ? Character::Cut : Character::Boost),
            .slope = getSlope()};
}

void EQFFT::getMagnitudeResponse(const ResponseGrid& grid, std::span<float> out) const {
    if (getFlags().isEmpty()) {
        computeMagnitudeResponse(getBandSettings(), grid, out);
    } else {
        std::ranges::fill(out, 1.0f);
    }
}

void EQFFT::getPhaseResponse(const ResponseGrid& grid, std::span<float> out) const {
    if (getFlags().isEmpty()) {
        computePhaseResponse(getBandSettings(), grid, out);
    } else {
        std::ranges::fill(out, 0.0f);
    }
}

float EQFFT::bellShape(BandCurve curve, float position, float sharpness) {
    return std::visit([position](auto bell) { return bell(position)[0]; }, makeBell(curve, sharpness));
}

float EQFFT::lowShelfShape(BandCurve curve, float position, float resonance) {
    const LowShelfShape shelf(curve, resonance);
    // The bump takes the greatest sharpness, as in the computed response; `resonance` acts through
    // the shelf alone.
    return std::visit([&](auto bump) { return shelf(bump, position)[0]; }, makeBell(curve, kGreatestSharpness));
}

float EQFFT::highShelfShape(BandCurve curve, float position, float resonance) {
    return lowShelfShape(curve, -position, resonance);
}

float EQFFT::lowCutShape(float position) const {
    const LowCutShape cut(getSlope());
    // Moves the origin from the 3 dB point to the edge. With slope 12 the offset is about -1.013
    // octaves: position 0 gives y = 1.013, where the shape reaches 0, and position -1.013 gives y
    // = 0, where it is -1/2.
    return cut(position - cut.getEdgeOffset())[0];
}

float EQFFT::findEdgeOffset() const {
    return LowCutShape(getSlope()).getEdgeOffset();
}

}  // namespace velk
