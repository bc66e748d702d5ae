/*
 * Steps an enumerated parameter through its entries and draws the result from one filmstrip. A
 * left press selects the next entry at once in receive(), which then hands the message on to
 * ControlValue, so the base class takes part in the same gesture. The two flags only serve the
 * looks: mouseDown_ lasts from press to release, while pressed_ also follows the pointer and picks
 * the frame. draw() asks the parameter for its entry each time, so no copy of it is kept here.
 */
#include "controls/buttons/ControlValueButtonChoice.h"

#include "controls/base/SkinReader.h"
#include "controls/buttons/ButtonFace.h"
#include "core/Rounding.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"

namespace velk {
namespace {

constexpr int kReleasedFrame = 0;
constexpr int kPressedFrame = 1;
constexpr int kFirstEntryFrame = 2;

}  // namespace

template <class T>
ControlValueButtonChoice<T>::ControlValueButtonChoice(Editor* editor, const Rect& bounds)
    : ControlValue(editor, bounds) {
    clearFlags(ControlFlag::TextEntry);
}

template <class T> std::unique_ptr<Control> ControlValueButtonChoice<T>::clone() const {
    return std::make_unique<ControlValueButtonChoice>(*this);
}

template <class T> ParameterEnum<T>* ControlValueButtonChoice<T>::getParameter() const {
    // Null also when the parameter is of another class, so callers have to test the result.
    return dynamic_cast<ParameterEnum<T>*>(ControlValue::getParameter());
}

template <class T> bool ControlValueButtonChoice<T>::read(const Dictionary& entry) {
    ControlValue::read(entry);
    // The image is optional: without it, draw() falls back to the plain face or leaves the
    // background alone.
    if (!SkinReader(entry).readBitmap("handle", handle_)) return true;

    Rect size = getLocalRect();
    // Only a dimension that is still zero is taken from the image; one given by the skin wins.
    if (size.getWidth() == 0) size.setWidth(handle_->getSourceRect().getWidth());
    if (size.getHeight() == 0) size.setHeight(handle_->getSourceRect().getHeight());
    setSize(size);
    return true;
}

template <class T> bool ControlValueButtonChoice<T>::receive(const Message& message) {
    if (message.is(WindowCode::LeftDown)) {
        mouseDown_ = true;
        setPressed(true);
        if (auto* parameter = getParameter()) parameter->selectNext(Source::Editor);
    } else if (message.is(WindowCode::LeftUp, WindowCode::RightUp)) {
        mouseDown_ = false;
        // Leaving and entering change the look alone. The entry was already selected by the press
        // and stays so.
        setPressed(false);
    } else if (message.is(WindowCode::PointerEntered, WindowCode::PointerLeft) && mouseDown_) {
        setPressed(message.is(WindowCode::PointerEntered));
        return true;
    }
    return ControlValue::receive(message);
}

template <class T> void ControlValueButtonChoice<T>::setPressed(bool pressed) {
    pressed_ = pressed;
    redraw();
}

template <class T> void ControlValueButtonChoice<T>::draw(Canvas& canvas, const Rect& /*dirty*/) {
    if (handle_) {
        canvas.drawBitmap(*handle_, handle_->getFrame(pressed_ ? kPressedFrame : kReleasedFrame), getLocalRect());
        drawEntry(canvas);
    } else if (!getBackgroundBitmap()) {
        ButtonFace::drawPlain(canvas, getLocalRect(), getLabel(), Color::orange);
    }
}

/// The entries are spread over however many frames the filmstrip has for them.
template <class T> void ControlValueButtonChoice<T>::drawEntry(Canvas& canvas) const {
    const auto* parameter = getParameter();
    // A strip with just the two button frames leaves nothing to draw for the entries.
    const int entryFrames = handle_->getFrameCount() - kFirstEntryFrame;
    if (!parameter || parameter->getStepCount() == 0 || entryFrames <= 0) return;

    // The cast keeps the division from cutting off fractions. With 4 entry frames and 2 entries,
    // index 1 gives 4 * 1 / 2 = 2, which is frame 4 of the whole strip.
    const double position = static_cast<double>(entryFrames) * parameter->getIndex() / parameter->getStepCount();
    const int frame = roundToInt(position);
    if (frame < entryFrames) canvas.drawBitmap(*handle_, handle_->getFrame(kFirstEntryFrame + frame), getLocalRect());
}

template class ControlValueButtonChoice<long>;
template class ControlValueButtonChoice<float>;

}  // namespace velk
