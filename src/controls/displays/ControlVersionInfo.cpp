/*
 * Switches a text panel between the product description and the skin description according to a
 * parameter. A value change only requests an update; the text is chosen later, in update, from the
 * parameter's state at that time.
 */
#include "controls/displays/ControlVersionInfo.h"

#include "core/Mission.h"
#include "params/Parameter.h"
#include "plugin/PluginInfo.h"

namespace velk {
namespace {

std::string describeProduct() {
    const PluginInfo& info = Mission::getPluginInfo();
    return info.getProductName() + " " + info.getVersionString() + ".";
}

}  // namespace

ControlVersionInfo::ControlVersionInfo(Editor* editor, const Rect& bounds)
    : ControlText(editor, describeProduct(), bounds) {}

std::unique_ptr<Control> ControlVersionInfo::clone() const {
    return std::make_unique<ControlVersionInfo>(*this);
}

bool ControlVersionInfo::receive(const Message& message) {
    if (!message.is(ParameterCode::ValueChanged)) return ControlText::receive(message);
    Control::receive(message);  // Past the text panel, which would show the parameter's own text.
    requestUpdate();
    return true;
}

void ControlVersionInfo::update() {
    // The base goes first, so that the text chosen here is the one that remains.
    ControlText::update();
    updateText();
}

void ControlVersionInfo::updateText() {
    const Parameter* parameter = getParameter();
    // Everything but exactly 0 counts as on, even 0.01. Without a parameter the product is
    // described.
    const bool showsSkin = parameter && parameter->getNormalized() != 0.0f;
    setText(showsSkin ? Mission::getPluginInfo().getSkinInfo() : describeProduct());
}

}  // namespace velk
