/*
 * Pairs the labels of a choice with typed values: values_ runs parallel to the base class's
 * labels, and addValue() extends both, so one index serves for either.
 */
#include "params/ParameterEnum.h"

#include "storage/Dictionary.h"

#include <concepts>

namespace velk {

template <class T>
ParameterEnum<T>::ParameterEnum(Module* owner, std::string_view name, std::string_view label)
    : ParameterChoice(owner, name, label) {}

template <class T> void ParameterEnum<T>::addValue(const T& value, std::string_view label) {
    // Goes first, because addLabel() broadcasts and a listener may ask for the value at once.
    values_.push_back(value);
    addLabel(label);
}

template <class T> T ParameterEnum<T>::getValueAt(unsigned index) const {
    return index < values_.size() ? values_[index] : T{};
}

template <class T> ParameterType ParameterEnum<T>::getType() const {
    if constexpr (std::same_as<T, std::string>) return ParameterType::Enum;
    return std::same_as<T, float> ? ParameterType::Float : ParameterType::Long;
}

template <class T> float ParameterEnum<T>::getFloat() const {
    if constexpr (std::same_as<T, std::string>)
        return 0.0f;
    else
        return static_cast<float>(getValue());
}

template <class T> void ParameterEnum<T>::setFloat(float index, Source source) {
    // Checked before the cast, which is undefined for a float out of range. With three entries 2.9
    // selects 2, -0.5 selects 0, and 3.0 and NaN are ignored.
    const bool inList = index > -1.0f && index < static_cast<float>(getStepCount());
    if (inList && !std::same_as<T, std::string>) setIndex(static_cast<unsigned>(index), source);
}

template <class T> void ParameterEnum<T>::readEntries(const Dictionary& list) {
    values_.clear();
    // An entry without a value still gets one, so values and labels stay in step.
    for (const auto& entry : list.getChildren())
        addValue(entry->template find<T>(Dictionary::kValue).value_or(T{}), entry->getAttribute("display"));
}

template class ParameterEnum<bool>;
template class ParameterEnum<long>;
template class ParameterEnum<float>;
template class ParameterEnum<std::string>;

}  // namespace velk
