#pragma once

#include "controls/ControlValue.h"

#include <limits>
#include <string>

namespace velk {

/// Shows an integer parameter like a counter: with leading zeros, and as dashes while it is 0.
class ControlValueDisplay : public ControlValue {
public:
    explicit ControlValueDisplay(Editor* editor) : ControlValue(editor) {}

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    /// Empty unless the parameter is a plain integer.
    [[nodiscard]] std::string getText() const;
    /// The limits that the skin names. The text does not keep to them.
    [[nodiscard]] int getMinimumShown() const { return minimumShown_; }
    [[nodiscard]] int getMaximumShown() const { return maximumShown_; }

private:
    int digits_ = 1;
    int minimumShown_ = std::numeric_limits<int>::min();
    int maximumShown_ = std::numeric_limits<int>::max();
};

}  // namespace velk
