#pragma once

#include "params/ParameterString.h"

namespace velk {

/// A free text. It announces every write, changed or not, and does not greet new listeners.
class ParameterText : public ParameterString {
public:
    ParameterText(Module* owner, std::string_view name, std::string_view label, std::string_view text = {});
    ParameterText(const ParameterText&) = default;
    ~ParameterText() override;

    bool setString(std::string_view text, Source source) override;
    void read(const Dictionary& definition) override;
    void write(Dictionary& values) const override;
    void initialize() override;
    /// A persistent text goes to the user's preferences here and on destruction, if this instance changed it. It is
    /// not read back.
    void release() override;

private:
    std::string persistedText_;  ///< As last given to the preferences, or as it was at the start.
};

}  // namespace velk
