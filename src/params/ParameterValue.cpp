/*
 * Implements one number in a range for bool, long and float. Once constructed, the number is
 * written through setValue(), which limits, quantises, stores and broadcasts it; floats,
 * positions, display values, text, stored entries and messages are converted on their way there.
 * Reading goes the other way: getPosition() derives the position from the stored value, and
 * displayAt() the display value from the position, so neither is kept. The number and its limits
 * are atomics that can be read without the lock, which serves to keep stores and broadcasts in one
 * order.
 */
#include "params/ParameterValue.h"

#include "core/Text.h"
#include "params/DisplayConverter.h"
#include "params/Settings.h"
#include "storage/Dictionary.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <utility>

namespace velk {
namespace {

/// What an unstepped parameter reports.
constexpr float kNoStep = 0x1p-52f;
constexpr int kNoStepCount = std::numeric_limits<int>::min();

constexpr double kFloatEpsilon = std::numeric_limits<float>::epsilon();

/// A display value is rounded to the step only when it is fewer steps than this away from zero.
constexpr double kMostRoundedSteps = 8888.0;

/// Converts as a cast does, but saturates where that would overflow and gives no denormal.
template <class T> T narrow(double number) {
    if constexpr (std::same_as<T, bool>) {
        return number != 0.0;
    } else if constexpr (std::same_as<T, long>) {
        using Limits = std::numeric_limits<long>;
        // NaN is caught first: clamp() would pass it through, and casting it to long is undefined.
        return std::isnan(number) ? 0 : static_cast<long>(std::clamp<double>(number, Limits::min(), Limits::max()));
    } else {
        return std::abs(number) < std::numeric_limits<float>::min() ? 0.0f : static_cast<float>(number);
    }
}

template <class T> std::optional<T> readPreference(const Preferences& store, std::string_view name) {
    if constexpr (std::same_as<T, bool>)
        return store.getBool(name);
    else if constexpr (std::same_as<T, long>)
        return store.getLong(name);
    else
        return store.getFloat(name);
}

}  // namespace

template <class T>
ParameterValue<T>::ParameterValue(Module* owner, std::string_view name, std::string_view label, T minimum,
                                  T defaultValue, T maximum)
    : Parameter(owner, name, label), value_(defaultValue), minimum_(minimum), maximum_(maximum), default_(defaultValue),
      persistedValue_(defaultValue), alwaysStepped_(std::same_as<T, long>), display_(minimum, maximum) {}

template <class T> ParameterType ParameterValue<T>::getType() const {
    if constexpr (std::same_as<T, bool>) return ParameterType::Bool;
    return std::same_as<T, long> ? ParameterType::Long : ParameterType::Float;
}

// The plain value

template <class T> void ParameterValue<T>::setValue(T value, Source source) {
    if (!std::isfinite(static_cast<double>(value))) return;
    value = constrain(value);

    const ScopedLock lock(getLock());
    // A refusal drops the value altogether: it is not stored either. Comparing, storing and
    // announcing share one lock, so listeners hear changes in the order they were stored.
    if (!shouldBroadcast(value != value_)) return;
    value_ = value;
    broadcast(describeValue(source));
}

template <class T> T ParameterValue<T>::constrain(T value) const {
    // Each limit is read once, since another thread may change it between uses. The range may also
    // run backwards, with the minimum above the maximum, while clamp() needs its bounds in order.
    const T minimum = minimum_;
    const T maximum = maximum_;
    double result = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));

    // Not getStep(): for an integer without a step that is a fraction, on whose grid 5 would come out as 4.
    const double step = step_;
    // The grid starts at the minimum: with range 1..11 and step 2.5, a 7 gives (7 - 1) / 2.5 =
    // 2.4, rounded to 2, and comes out as 6.
    if (step > kFloatEpsilon && isStepped()) result = minimum + std::nearbyint((result - minimum) / step) * step;
    return narrow<T>(result);
}

template <class T> float ParameterValue<T>::getFloat() const {
    return static_cast<float>(getValue());
}

template <class T> void ParameterValue<T>::setFloat(float value, Source source) {
    // Tested before narrow(), which would turn NaN into 0 for an integer or true for a switch and
    // so hide it from setValue(). For an integer, 4.9 is cut to 4.
    if (std::isfinite(value)) setValue(narrow<T>(value), source);
}

template <class T> void ParameterValue<T>::setRange(T minimum, T maximum) {
    // Between the two calls the range can be a mix of old and new, even reversed; constrain()
    // copes with that.
    setMinimum(minimum);
    setMaximum(maximum);
}

template <class T> void ParameterValue<T>::reset(Source source) {
    setValue(default_, source);
}

// The normalised position

template <class T> float ParameterValue<T>::getNormalized() const {
    return static_cast<float>(getPosition());
}

template <class T> void ParameterValue<T>::setNormalized(float normalized, Source source) {
    setPosition(normalized, source);
}

template <class T> T ParameterValue<T>::getMappedValue() const {
    return valueAt(getPosition());
}

template <class T> double ParameterValue<T>::getSpan() const {
    // Subtracted as doubles because a range from the lowest to the highest long has a span that
    // long cannot hold.
    return static_cast<double>(maximum_) - static_cast<double>(minimum_);
}

template <class T> double ParameterValue<T>::getPosition() const {
    const double value = value_;
    if constexpr (std::same_as<T, bool>) return value;
    const double span = getSpan();
    // A range of one value would divide by zero. A reversed range works: from 10 down to 0, a 2.5
    // gives -7.5 / -10 = 0.75.
    return span == 0.0 ? 0.0 : (value - minimum_) / span;
}

template <class T> void ParameterValue<T>::setPosition(double position, Source source) {
    if (std::isfinite(position)) setValue(valueAt(std::clamp(position, 0.0, 1.0)), source);
}

template <class T> T ParameterValue<T>::valueAt(double position) const {
    if constexpr (std::same_as<T, bool>) return position >= 0.5;
    const double offset = position * getSpan();
    // Rounded before narrow() cuts the fraction: in 0..10 the float position 0.7 gives about
    // 6.9999999, which would otherwise become 6.
    return narrow<T>(minimum_ + (std::same_as<T, long> ? std::nearbyint(offset) : offset));
}

// Steps

template <class T> bool ParameterValue<T>::isStepped() const {
    if (alwaysStepped_) return true;
    const Settings* section = getSettings();
    return section && section->isStepped();
}

template <class T> float ParameterValue<T>::getStep() const {
    if (!isStepped()) return kNoStep;
    if constexpr (std::same_as<T, bool>) return 1.0f;
    // A fraction of the range rather than a number in the value's units: 0..100 gives 0.01.
    if (std::same_as<T, long> && step_ == T{} && getSpan() > 0.0) return static_cast<float>(1.0 / getSpan());
    return static_cast<float>(step_);
}

template <class T> int ParameterValue<T>::getStepCount() const {
    if (!isStepped()) return kNoStepCount;
    if (std::same_as<T, float> && step_ == T{}) return kCountless;
    const double step = step_ == T{} ? 1.0 : static_cast<double>(step_);
    // Counts the values, both ends included: 0..10 with step 2.5 gives 4 + 1 = 5, and a switch
    // gives 2.
    return narrow<long>(std::nearbyint(std::abs(getSpan() / step)) + 1.0);
}

// The display value

template <class T> T ParameterValue<T>::toPlain(float normalized) const {
    return displayAt(normalized);
}

template <class T> T ParameterValue<T>::getDisplayValue() const {
    return displayAt(getPosition());
}

template <class T> T ParameterValue<T>::displayAt(double position) const {
    if (display_.getScaling() == DisplayScaling::Feedback)
        return converter_ ? narrow<T>(converter_->toDisplay(*this, static_cast<float>(position))) : T{};

    double display = display_.toDisplay(position, value_);
    // This grid starts at zero, not at the minimum: with step 0.5, 3.26 becomes 3.5. An unstepped
    // parameter reports 2^-52 as its step, so there the rounding touches just values below about
    // 2e-12.
    if (const double step = getStep(); step != 0.0 && std::abs(display / step) < kMostRoundedSteps)
        display = std::nearbyint(display / step) * step;

    if constexpr (std::same_as<T, long>) {
        // Cutting off the fraction must not turn a 5 that rounding errors left at 4.9999999 into a 4.
        const double slack = 2.0 * kFloatEpsilon * std::abs(display_.getMaximum() - display_.getMinimum());
        // For a display range of 0..100 the slack is about 2.4e-5: 4.99999 becomes 5, while 4.9
        // stays and is cut to 4.
        if (const double whole = std::nearbyint(display); std::abs(display - whole) <= slack) display = whole;
    }
    return narrow<T>(display);
}

template <class T> void ParameterValue<T>::setDisplayValue(T display, Source source) {
    if (display_.getScaling() == DisplayScaling::Feedback)
        setPosition(converter_ ? converter_->toNormalized(*this, display) : 0.0, source);
    else
        setPosition(display_.toNormalized(display), source);
}

template <class T> void ParameterValue<T>::setDisplayRange(float minimum, float maximum) {
    display_.setMinimum(minimum);
    display_.setMaximum(maximum);
}

template <class T> std::string ParameterValue<T>::formatDisplayValue(T display) const {
    return display_.toText(display, getPosition());
}

template <class T> std::string ParameterValue<T>::getText() const {
    return formatDisplayValue(getDisplayValue());
}

template <class T> bool ParameterValue<T>::setText(std::string_view text, Source source) {
    if (const auto display = fromString<T>(trim(text))) setDisplayValue(*display, source);
    return true;
}

// Definition and storage

template <class T> void ParameterValue<T>::read(const Dictionary& definition) {
    Parameter::read(definition);
    // Has to come before readValue(), because setValue() quantises to the step set here.
    readSteps(definition);
    if (const auto unit = definition.find<std::string>("unit")) setUnit(*unit);
    if (const auto display = definition.getDictionary("display")) display_.read(*display, minimum_, maximum_);
    readValue(definition);
}

template <class T> void ParameterValue<T>::readSteps(const Dictionary& definition) {
    const int count = definition.getInt("steps");
    // Fewer than two steps span no interval, and one would divide by zero below. A range of 0..1
    // with 5 steps gives 1 / 4 = 0.25.
    if (count < 2) return;
    step_ = narrow<T>(getSpan() / (count - 1));

    std::string mode;
    if (!definition.getIntegerAttribute("steps", "mode", mode)) definition.getString("steps", mode, 0, "mode");
    if (mode == "always") alwaysStepped_ = true;
}

template <class T> void ParameterValue<T>::readValue(const Dictionary& entry) {
    if (const auto value = entry.find<T>(Dictionary::kValue)) setValue(*value, Source::Loaded);
}

template <class T> void ParameterValue<T>::write(Dictionary& values) const {
    values.set(getName(), getValue(), getCloneIndex());
}

template <class T> void ParameterValue<T>::initialize() {
    const auto store = openPersistentValues(Preferences::Mode::Read);
    if (const auto value = store ? readPreference<T>(*store, getName()) : std::nullopt)
        setValue(*value, Source::Internal);
    // Taken after the preference has been applied and limited, so release() sees a change only if
    // the value moves later.
    persistedValue_ = value_;
}

template <class T> void ParameterValue<T>::release() {
    const T value = value_;
    // The baseline moves even if no store is opened, so a second release() with the same value
    // reports no change.
    const auto store = openForSaving(std::exchange(persistedValue_, value) != value);
    if (!store) return;

    if constexpr (std::same_as<T, float>)
        store->setFloat(getName(), value);
    else
        store->setInt(getName(), value);
}

// Messages

template <class T> bool ParameterValue<T>::receive(const Message& message) {
    const auto* request = message.as<ParameterMessage>();
    if (!request) return false;

    switch (request->getCode()) {
    // A message's value is the normalised position; the plain number travels in its data, see
    // describeValue().
    case ParameterCode::ValueChanged: setNormalized(request->value, request->source); break;
    case ParameterCode::Reset: reset(request->source); break;
    case ParameterCode::SetExtra:
        if constexpr (std::same_as<T, float>)
            setExtraValue(request->data.asFloat());
        else
            setExtraValue(static_cast<T>(request->data.asInt()));
        break;
    }
    return false;
}

template <class T> void ParameterValue<T>::broadcastValue() {
    const ScopedLock lock(getLock());
    broadcast(describeValue(Source::Internal));
}

template <class T> void ParameterValue<T>::listenerAdded(Radio* listener) {
    // Goes to the new listener alone; a broadcast would repeat the value to the others.
    listener->receive(describeValue(Source::Greeting));
}

template <class T> ParameterMessage ParameterValue<T>::describeValue(Source source) {
    return makeMessage(getValue(), getNormalized(), source);
}

// The members are defined in this source file, so a further number type needs its own line here
// and in the header.
template class ParameterValue<bool>;
template class ParameterValue<long>;
template class ParameterValue<float>;

}  // namespace velk
