/*
 * Steps a list parameter on a press of either mouse button and shows the entry as one frame of a
 * vertical strip. receive() remembers the index before the step in indexAtPress_; while that is
 * set, whileHeld() undoes the step when the pointer leaves and repeats it when the pointer
 * returns. A release clears the index and leaves the parameter as it then stands. The frame count
 * is worked out from the bitmap whenever it is needed.
 */
#include "controls/choices/ControlEnumButton.h"

#include "controls/base/SkinReader.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"

namespace velk {
namespace {

/// The bottom of the source rectangle is the height of one frame.
int countFrames(const Bitmap& handle) {
    // With a bitmap 120 high and a source rectangle that ends at 30 there are 4 frames. A bottom
    // of zero gives 0 instead of a division by zero.
    const int frameHeight = handle.getSourceRect().bottom;
    return frameHeight > 0 ? handle.getBounds().getHeight() / frameHeight : 0;
}

}  // namespace

template <class T> std::unique_ptr<Control> ControlEnumButton<T>::clone() const {
    return std::make_unique<ControlEnumButton>(*this);
}

template <class T> bool ControlEnumButton<T>::read(const Dictionary& entry) {
    Control::read(entry);
    const SkinReader skin(entry);
    // An image without a whole frame is dropped here, so that draw() uses the plain look instead.
    if (skin.readBitmap("handle", handle_) && countFrames(*handle_) == 0) {
        skin.reject("handle");
        handle_.reset();
    }
    return true;
}

template <class T> bool ControlEnumButton<T>::receive(const Message& message) {
    if (message.is(WindowCode::LeftDown, WindowCode::RightDown)) {
        // Has to come before the step, since this is the index that leaving the button restores.
        indexAtPress_ = this->getChoiceIndex();
        step();
        return true;
    }
    if (message.is(WindowCode::LeftUp, WindowCode::RightUp)) {
        indexAtPress_.reset();
        return true;
    }
    const auto* event = message.as<WindowMessage>();
    // Without a press there is no index to go back to, so pointer events then go to the base
    // class.
    return (event && indexAtPress_ && whileHeld(event->getCode(), *indexAtPress_)) || Control::receive(message);
}

template <class T> bool ControlEnumButton<T>::whileHeld(WindowCode event, unsigned indexAtPress) {
    switch (event) {
    // Leaving has put the old index back, so this step ends on the same entry as the press did.
    case WindowCode::PointerEntered: step(); return true;
    case WindowCode::PointerLeft: this->setChoice(indexAtPress, Source::Editor); return true;
    case WindowCode::PointerDragged: return true;  // Declining it would end the capture.
    default: return false;
    }
}

template <class T> void ControlEnumButton<T>::step() {
    if (auto* parameter = this->getChoiceParameter()) parameter->selectNext(Source::Editor);
}

template <class T> void ControlEnumButton<T>::draw(Canvas& canvas, const Rect& /*dirty*/) {
    const auto* parameter = this->getChoiceParameter();
    if (!parameter) return;
    if (handle_) return drawFrame(canvas, static_cast<int>(parameter->getIndex()));

    // The plain look can only tell the upper half of the range from the lower: it is filled above
    // 0.5.
    if (parameter->getNormalized() > 0.5f) {
        canvas.setBrushColor(Color::orange);
        canvas.fillRect(this->getLocalRect());
    }
    canvas.setFont(this->getFont());
    canvas.setTextColor(Color::black);
    canvas.drawText(this->getLabel(), this->getLocalRect());
}

template <class T> void ControlEnumButton<T>::drawFrame(Canvas& canvas, int index) const {
    const int frames = countFrames(*handle_);  // Another skin may have replaced the image.
    // Also guards the division below: with 0 frames every index ends here.
    if (index >= frames) return;
    const Rect frame(0, 0, handle_->getBounds().getWidth(), handle_->getBounds().getHeight() / frames);
    // Frames lie below each other: with a height of 30, index 2 is read from row 60. The handle
    // origin only moves the target.
    canvas.drawBitmap(*handle_, frame + Point(0, index * frame.getHeight()), frame + this->getHandleOrigin());
}

template class ControlEnumButton<bool>;
template class ControlEnumButton<long>;
template class ControlEnumButton<float>;
template class ControlEnumButton<std::string>;

}  // namespace velk
