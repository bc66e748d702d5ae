/*
 * Draws a framed bar whose fill widens with the control's normalized value, with the label on top.
 */
#include "controls/faders/PlainBar.h"

#include "controls/ControlValue.h"
#include "gui/Canvas.h"

namespace velk {

void drawPlainBar(Canvas& canvas, const ControlValue& control, const Color& fill, Alignment labelAlignment) {
    constexpr int kLabelMargin = 2;
    Rect bar = control.getLocalRect();
    Rect labelBox = bar;
    canvas.setPenColor(Color::black);
    canvas.frameRect(bar);

    // Keeps the fill inside the frame: a bar 100 wide has 98 to fill, so 0.5 gives 49.
    bar.deflate(1);
    bar.scaleSize(control.getNormalizedValue(), 1.0f);
    canvas.setBrushColor(fill);
    canvas.fillRect(bar);

    labelBox.deflate(kLabelMargin, 0);
    canvas.setTextColor(Color::black);
    canvas.drawText(control.getLabel(), labelBox, labelAlignment);
}

}  // namespace velk
