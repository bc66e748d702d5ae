#pragma once

#include "controls/choices/ControlEnum.h"

namespace velk {

class Window;

/// Shows the current entry, as a frame of a filmstrip or as text, and opens a menu of all entries when pressed.
template <class T> class ControlEnumPopupMenu : public ControlEnum<T> {
public:
    explicit ControlEnumPopupMenu(Editor* editor, const Rect& bounds = {});

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    /// Fills the menu of one showing: item number i stands for entry i and has i as its command.
    virtual void buildMenu(PopupMenu& menu);
    /// Opens the menu with the current entry over the control. Nothing when it was dismissed.
    [[nodiscard]] virtual std::optional<unsigned> showMenu(PopupMenu& menu, Window* window);

protected:
    /// The entry's label and the parameter's unit.
    [[nodiscard]] std::string getEntryText(unsigned index) const;

private:
    void pickEntry();

    SharedPtr<Bitmap> handle_;
    bool displayChoice_ = true;  ///< Otherwise the handle's first frame is all that shows.
};

extern template class ControlEnumPopupMenu<bool>;
extern template class ControlEnumPopupMenu<long>;
extern template class ControlEnumPopupMenu<float>;
extern template class ControlEnumPopupMenu<std::string>;

}  // namespace velk
