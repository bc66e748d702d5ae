#include "eq/editor/PopupMenudB.h"

#include "gui/PopupMenu.h"

namespace ZVK {

std::unique_ptr<velk::Control> PopupMenudB::clone() const {
    return std::make_unique<PopupMenudB>(*this);
}

// Builds one item for each step of the choice parameter, with step 0 set apart above a separator;
// without a parameter or steps the menu stays empty.
void PopupMenudB::buildMenu(velk::PopupMenu& menu) {
    const auto* choices = getChoiceParameter();
    if (!choices || choices->getStepCount() == 0) return;
    menu.addItem({this, 0, "Auto"});
    menu.addSeparator();
    for (int index = 1; index < choices->getStepCount(); ++index) menu.addItem({this, index, getEntryText(index)});
}

}  // namespace ZVK
