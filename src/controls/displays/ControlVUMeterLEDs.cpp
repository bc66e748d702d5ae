/*
 * Draws the level of the base meter as a row or column of LEDs, without its held peak. Reading the
 * skin builds one threshold for each pair of cells; countLit compares the level with them, and
 * draw joins a lit and a dark run of the bitmap at that count.
 */
#include "controls/displays/ControlVUMeterLEDs.h"

#include "gui/Bitmap.h"
#include "gui/Canvas.h"
#include "storage/Dictionary.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

constexpr float kDefaultStep = -3.0f;  // dB from one LED to the next

}  // namespace

std::unique_ptr<Control> ControlVUMeterLEDs::clone() const {
    return std::make_unique<ControlVUMeterLEDs>(*this);
}

bool ControlVUMeterLEDs::read(const Dictionary& entry) {
    ControlVUMeter::read(entry);
    if (!getHandle()) return true;

    // The bitmap must be known by now, for half its frames is the number of LEDs. Four LEDs get 0,
    // -3, -6 and -9 dB unless the skin gives others.
    thresholds_.clear();
    for (int led = 0; led < getHandle()->getFrameCount() / 2; ++led)
        thresholds_.push_back(static_cast<float>(led) * kDefaultStep);
    if (const auto values = entry.getArray("values")) readThresholds(*values);
    return true;
}

void ControlVUMeterLEDs::readThresholds(const Dictionary& values) {
    const int given = values.countChildren("float");
    for (int led = 0; led < std::ssize(thresholds_); ++led) {
        if (led < given)
            values.getFloatValueAt({}, thresholds_[led], led);
        else if (given >= 2)
            thresholds_[led] = 2.0f * thresholds_[led - 1] - thresholds_[led - 2];
    }
}

int ControlVUMeterLEDs::countLit() const {
    // Rounding to whole decibels lets -6.3 light the LED at -6. With thresholds 0, -3, -6 and -9
    // the search from the back then stops at -3, and two are lit.
    const float level = std::nearbyint(getLevel());
    const auto firstDark =
        std::find_if(thresholds_.rbegin(), thresholds_.rend(), [level](float threshold) { return level < threshold; });
    return static_cast<int>(firstDark - thresholds_.rbegin());
}

void ControlVUMeterLEDs::draw(Canvas& canvas, const Rect& /*dirty*/) {
    const Bitmap* cells = getHandle();
    if (!cells) return;

    // The chain starts with a run from the first cell on, and ends with a run up to the last.
    const Rect whole = cells->getBounds();
    Rect start = cells->getFrame(0);
    Rect end = cells->getFrame(cells->getFrameCount() - 1);
    Point joint;
    if (cells->getColumnCount() > cells->getRowCount()) {
        // With eight cells of 10 pixels and three lit, the lit run is 30 wide and the dark one
        // takes the remaining 50, from x = 30 on.
        joint.x = countLit() * start.getWidth();
        start.setWidth(joint.x);
        end.left = end.right - whole.getWidth() + joint.x;
    } else {
        // Here the first cell is dark and the last is lit, so the lit run is measured from the
        // bottom up.
        const int litHeight = countLit() * start.getHeight();
        joint.y = whole.getHeight() - litHeight;
        start.setHeight(joint.y);
        end.top = end.bottom - litHeight;
    }
    canvas.drawBitmap(*cells, start, start.getExtent() + getHandleOrigin());
    canvas.drawBitmap(*cells, end, end.getExtent() + getHandleOrigin() + joint);
}

}  // namespace velk
