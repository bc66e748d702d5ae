#pragma once

#include "params/ParameterString.h"

namespace velk {

/// A text that only the product understands. Unlike ParameterText it obeys the broadcast mode and greets new listeners.
class ParameterCustom : public ParameterString {
public:
    explicit ParameterCustom(Module* owner, std::string_view name = {}, std::string_view label = {});
    ParameterCustom(const ParameterCustom&) = default;

    bool setString(std::string_view text, Source source) override;
    void read(const Dictionary& definition) override;
    void write(Dictionary& values) const override;

protected:
    void listenerAdded(Radio* listener) override;
};

}  // namespace velk
