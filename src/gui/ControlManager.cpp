#include "gui/ControlManager.h"

#include "controls/panels/ControlContainer.h"
#include "controls/panels/ControlHelp.h"
#include "controls/panels/ControlText.h"
#include "core/Log.h"
#include "gui/Editor.h"
#include "params/Settings.h"
#include "storage/Dictionary.h"

#include <string>

namespace velk {
namespace {

/// What a maker has to go by.
struct Order {
    const Dictionary& entry;
    Parameter* parameter;  ///< May be null.
    Editor* editor;
};

/// A maker answers null when its control cannot show the parameter.
struct ControlType {
    std::string_view name;
    std::unique_ptr<Control> (*make)(const Order&);
};

template <class Widget> std::unique_ptr<Control> make(const Order& order) {
    return std::make_unique<Widget>(order.editor);
}

std::unique_ptr<Control> makeText(const Order& order) {
    return std::make_unique<ControlText>(order.editor, order.entry.getString("text"));
}

constexpr ControlType kControlTypes[] = {
    {"Container", make<ControlContainer>},
    {"Help", make<ControlHelp>},
    {"Text", makeText},
};

}  // namespace

std::unique_ptr<Control> ControlManager::createFromDictionary(const Dictionary& entry) const {
    const std::string type = entry.getString("class");
    if (type.empty()) return nullptr;
    const std::string name = entry.getString("parameter");
    const Settings* settings = editor_ ? editor_->getSettings() : nullptr;
    Parameter* parameter = settings && !name.empty() ? settings->findParameter(name) : nullptr;
    const std::string valueType(parameter ? parameter->getTypeName() : "");

    std::unique_ptr<Control> control = createControl(entry, type, parameter, editor_);
    if (!control) throw ErrorNoSuchControlType(here(), type, valueType);
    const std::string description = parameter ? type + '<' + valueType + ">::" + name : type;
    logLine(LogLevel::Trace, "  [0x%p] %s ", static_cast<void*>(control.get()), description.c_str());
    return control;
}

std::unique_ptr<Control> ControlManager::createControl(const Dictionary& entry, std::string_view type,
                                                       Parameter* parameter, Editor* editor) const {
    for (const ControlType& candidate : kControlTypes)
        if (candidate.name == type) return candidate.make({entry, parameter, editor});
    return nullptr;
}

}  // namespace velk
