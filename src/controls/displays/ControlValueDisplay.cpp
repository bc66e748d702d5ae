/*
 * Formats an integer parameter to a fixed minimum width and draws the text. Reading the skin
 * settles the width, which getText then uses on each draw.
 */
#include "controls/displays/ControlValueDisplay.h"

#include "controls/base/SkinReader.h"
#include "core/Text.h"
#include "params/ParameterValue.h"

#include <algorithm>

namespace velk {

std::unique_ptr<Control> ControlValueDisplay::clone() const {
    return std::make_unique<ControlValueDisplay>(*this);
}

bool ControlValueDisplay::read(const Dictionary& entry) {
    ControlValue::read(entry);
    // The longer of the two limits sets the width: 0 to 127 gives 3. The base must have read the
    // entry first, so that the parameter is there to ask, and a "digits" entry comes later to
    // override this.
    if (const auto* number = dynamic_cast<const ParameterValue<long>*>(getParameter()))
        digits_ = static_cast<int>(std::max(toText(number->getMinimum()).size(), toText(number->getMaximum()).size()));

    const SkinReader skin(entry);
    skin.readPositive("digits", digits_);
    skin.read("minval", minimumShown_);
    skin.read("maxval", maximumShown_);
    return true;
}

std::string ControlValueDisplay::getText() const {
    const auto* number = dynamic_cast<const ParameterValue<long>*>(getParameter());
    if (!number) return {};
    const long value = number->getValue();
    std::string text = value == 0 ? "" : toText(value);
    // With three digits, 7 becomes 007 and 0 becomes three dashes, while 1234 is shown whole,
    // because the padding stops at 0.
    const int padding = std::max(digits_ - static_cast<int>(text.size()), 0);
    return text.insert(0, padding, value == 0 ? '-' : '0');
}

void ControlValueDisplay::draw(Canvas& canvas, const Rect& /*dirty*/) {
    drawText(canvas, getLocalRect(), getText());
}

}  // namespace velk
