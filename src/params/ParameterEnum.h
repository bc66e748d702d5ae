#pragma once

#include "params/ParameterChoice.h"

namespace velk {

/// A choice whose entries each stand for a value. Hosts, messages and stored state see only the index.
template <class T> class ParameterEnum : public ParameterChoice {
public:
    explicit ParameterEnum(Module* owner, std::string_view name = {}, std::string_view label = {});
    ParameterEnum(const ParameterEnum&) = default;

    /// Appends an entry. This is part of the definition: no other thread may be using the parameter yet.
    virtual void addValue(const T& value, std::string_view label);

    /// [any thread] Zero or empty beyond the list.
    [[nodiscard]] T getValueAt(unsigned index) const;
    [[nodiscard]] virtual T getValue() const { return getValueAt(getIndex()); }
    [[nodiscard]] virtual T getDefault() const { return getValueAt(getDefaultIndex()); }

    [[nodiscard]] ParameterType getType() const override;
    /// The current entry's value; 0 for texts.
    [[nodiscard]] float getFloat() const override;
    /// Selects by index, not by value. Does nothing for texts.
    void setFloat(float index, Source source) override;

private:
    void readEntries(const Dictionary& list) override;

    std::vector<T> values_;
};

extern template class ParameterEnum<bool>;
extern template class ParameterEnum<long>;
extern template class ParameterEnum<float>;
extern template class ParameterEnum<std::string>;

}  // namespace velk
