/*
 * Lets the user pick an entry of a list parameter from a popup menu. A press runs the whole
 * exchange: pickEntry() builds a menu, checks the current entry, waits for showMenu() and passes
 * the chosen index to setChoice(). The index of an entry, its place in the menu and its command
 * code are the same number, and overrides of buildMenu() and showMenu() have to keep it so. draw()
 * shows the current entry by the same index.
 */
#include "controls/choices/ControlEnumPopupMenu.h"

#include "controls/base/SkinReader.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"
#include "gui/Editor.h"
#include "gui/PopupMenu.h"

namespace velk {

template <class T>
ControlEnumPopupMenu<T>::ControlEnumPopupMenu(Editor* editor, const Rect& bounds) : ControlEnum<T>(editor, bounds) {
    this->clearFlags(ControlFlag::TextEntry);
}

template <class T> std::unique_ptr<Control> ControlEnumPopupMenu<T>::clone() const {
    return std::make_unique<ControlEnumPopupMenu>(*this);
}

template <class T> bool ControlEnumPopupMenu<T>::read(const Dictionary& entry) {
    Control::read(entry);
    const SkinReader skin(entry);
    skin.readBitmap("handle", handle_);
    skin.read("displaychoice", displayChoice_);
    this->takeSizeOf(handle_.get());
    return true;
}

template <class T> bool ControlEnumPopupMenu<T>::receive(const Message& message) {
    if (message.is(WindowCode::LeftDown, WindowCode::RightDown)) {
        pickEntry();
        // The cast cannot fail, as the message was just found to carry a window code.
        this->releaseAfterMenu(*message.as<WindowMessage>());
        return true;
    }
    // The press has done all the work, so releases are taken without effect.
    return message.is(WindowCode::LeftUp, WindowCode::RightUp) || Control::receive(message);
}

template <class T> void ControlEnumPopupMenu<T>::pickEntry() {
    const auto* parameter = this->getChoiceParameter();
    const Editor* editor = this->getEditor();
    // An empty list opens no menu.
    if (!editor || !parameter || parameter->getStepCount() == 0) return;

    // Built anew for each press, so the texts are those of the moment.
    PopupMenu menu;
    buildMenu(menu);
    // Finding the item by the entry's index relies on buildMenu() adding one item per entry, in
    // order and without separators.
    if (auto* current = menu.getItem(static_cast<int>(parameter->getIndex())))
        menu.setItemFlags(*current, MenuFlag::Checked);
    // A dismissed menu gives no choice and leaves the parameter untouched.
    if (const auto choice = showMenu(menu, editor->getWindow())) this->setChoice(*choice, Source::Editor);
}

template <class T> void ControlEnumPopupMenu<T>::buildMenu(PopupMenu& menu) {
    const auto* parameter = this->getChoiceParameter();
    const int count = parameter ? parameter->getStepCount() : 0;
    for (int index = 0; index < count; ++index) menu.addItem({this, index, getEntryText(static_cast<unsigned>(index))});
}

template <class T> std::optional<unsigned> ControlEnumPopupMenu<T>::showMenu(PopupMenu& menu, Window* window) {
    // The row tells the menu which entry is to lie over the control.
    const auto row = static_cast<int>(this->getChoiceIndex());
    const PopupMenu::Item* chosen = menu.track(window, this->getAbsoluteRect().getTopLeft(), row);
    if (!chosen) return std::nullopt;
    // The code is the index that buildMenu() gave the item.
    return static_cast<unsigned>(chosen->code);
}

template <class T> std::string ControlEnumPopupMenu<T>::getEntryText(unsigned index) const {
    const auto* parameter = this->getChoiceParameter();
    // Label "12" and unit "dB" give "12 dB". The space is added even when the unit is empty.
    return parameter ? parameter->getLabelAt(index) + " " + parameter->getUnit() : std::string();
}

template <class T> void ControlEnumPopupMenu<T>::draw(Canvas& canvas, const Rect& /*dirty*/) {
    if (!this->getChoiceParameter()) return;

    const unsigned index = this->getChoiceIndex();
    // When the choice is not to be displayed, the first frame serves for all entries.
    const int frame = displayChoice_ ? static_cast<int>(index) : 0;
    // An entry beyond the last frame is written as text: with 3 frames, index 3 no longer has an
    // image.
    if (handle_ && frame < handle_->getFrameCount()) {
        canvas.drawBitmap(*handle_, handle_->getFrame(frame), this->getLocalRect());
    } else if (displayChoice_) {
        canvas.setTextColor(Color::white);
        canvas.setFont(Font());
        canvas.drawText(getEntryText(index), this->getLocalRect(), kAlignCentered);
    }
}

template class ControlEnumPopupMenu<bool>;
template class ControlEnumPopupMenu<long>;
template class ControlEnumPopupMenu<float>;
template class ControlEnumPopupMenu<std::string>;

}  // namespace velk
