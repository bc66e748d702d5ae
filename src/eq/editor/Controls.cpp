/*
 * Turns the type name of a skin entry into one of the equalizer's own controls, each built from
 * the editor alone.
 */
#include "eq/editor/Controls.h"

#include "eq/editor/Background.h"
#include "eq/editor/ControlEQCurve.h"
#include "eq/editor/ControlEQScreen.h"
#include "eq/editor/ControlEQSection.h"
#include "eq/editor/LEDOver.h"
#include "eq/editor/PopupMenudB.h"

namespace ZVK {

std::unique_ptr<velk::Control> Controls::createControl(const velk::Dictionary& entry, std::string_view type,
                                                       velk::Parameter* parameter, velk::Editor* editor) const {
    if (type == "Background") return std::make_unique<Background>(editor);
    if (type == "EQCurve") return std::make_unique<ControlEQCurve>(editor);
    if (type == "EQScreen") return std::make_unique<ControlEQScreen>(editor);
    if (type == "EQSection") return std::make_unique<ControlEQSection>(editor);
    if (type == "LEDOver") return std::make_unique<LEDOver>(editor);
    if (type == "ZVKPopupMenudB") return std::make_unique<PopupMenudB>(editor);
    // A name not matched above goes to the base class with all its arguments, so a new control
    // type needs a line before this one or it is never made here.
    return ControlManager::createControl(entry, type, parameter, editor);
}

}  // namespace ZVK
