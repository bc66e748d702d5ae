#pragma once

#include "gui/Font.h"

namespace velk {

class Canvas;
class Color;
class ControlValue;

/// For a fader that the skin gives no pictures: a frame, filled from the left up to the value, and the label in the
/// canvas's font.
void drawPlainBar(Canvas& canvas, const ControlValue& control, const Color& fill, Alignment labelAlignment);

}  // namespace velk
