/*
 * Turns a dictionary entry into a control. `createFromDictionary` reads the class name, looks up
 * the parameter the entry names, and has `createControl` search a table that pairs each class name
 * with a maker function. Simple makers need just the editor, while others pick a widget's template
 * argument from the type of the parameter's values. A maker that cannot serve the parameter
 * answers null, which ends in the same exception as an unknown class name.
 */
#include "gui/ControlManager.h"

#include "controls/buttons/ControlFavoriteButton.h"
#include "controls/buttons/ControlQuorl.h"
#include "controls/buttons/ControlRadioButtons.h"
#include "controls/buttons/ControlValueButton.h"
#include "controls/buttons/ControlValueButtonChoice.h"
#include "controls/choices/ControlEnumButton.h"
#include "controls/choices/ControlEnumPopupMenu.h"
#include "controls/choices/ControlPresetsPopup.h"
#include "controls/displays/ControlEQCurve.h"
#include "controls/displays/ControlEQSection.h"
#include "controls/displays/ControlFFT.h"
#include "controls/displays/ControlFFTSpectrum.h"
#include "controls/displays/ControlVUMeterLEDs.h"
#include "controls/displays/ControlValueDisplay.h"
#include "controls/displays/ControlValueLED.h"
#include "controls/displays/ControlValueText.h"
#include "controls/displays/ControlVersionInfo.h"
#include "controls/faders/ControlValueKnob.h"
#include "controls/faders/ControlValueRange.h"
#include "controls/faders/ControlValueSlider.h"
#include "controls/panels/ControlAboutScreen.h"
#include "controls/panels/ControlBackground.h"
#include "controls/panels/ControlContainer.h"
#include "controls/panels/ControlHelp.h"
#include "controls/panels/ControlText.h"
#include "controls/sampler/ControlKeyboard.h"
#include "controls/sampler/ControlTriggerButton.h"
#include "core/Log.h"
#include "gui/Editor.h"
#include "params/Settings.h"
#include "storage/Dictionary.h"

#include <optional>
#include <string>

namespace velk {
namespace {

/// What a maker has to go by.
struct Order {
    // A reference, so an order must not outlive the entry; `createControl` builds one just for the
    // call to the maker.
    const Dictionary& entry;
    Parameter* parameter;  ///< May be null.
    Editor* editor;
};

/// A maker answers null when its control cannot show the parameter.
struct ControlType {
    std::string_view name;
    std::unique_ptr<Control> (*make)(const Order&);
};

// Does not look at the parameter, so a type listed with this maker is created with any parameter
// or with none.
template <class Widget> std::unique_ptr<Control> make(const Order& order) {
    return std::make_unique<Widget>(order.editor);
}

// Goes by `getType` itself, not by `getValueType`, and answers null when there is no parameter.
std::unique_ptr<Control> makeDisplay(const Order& order) {
    const bool isInteger = order.parameter && order.parameter->getType() == ParameterType::Long;
    return isInteger ? make<ControlValueDisplay>(order) : nullptr;
}

std::unique_ptr<Control> makeText(const Order& order) {
    return std::make_unique<ControlText>(order.editor, order.entry.getString("text"));
}

/// The type of the parameter's values. Lists of switches and of texts report another one.
std::optional<ParameterType> getValueType(const Parameter* parameter) {
    // An empty result equals no type, so the makers that compare it answer null when there is no
    // parameter.
    if (!parameter) return std::nullopt;
    // The lists have to be recognised before `getType` is asked, because its answer for them is
    // not the type of their values.
    if (dynamic_cast<const ParameterEnum<bool>*>(parameter)) return ParameterType::Bool;
    if (dynamic_cast<const ParameterEnum<std::string>*>(parameter)) return ParameterType::String;
    return parameter->getType();
}

// Serves widgets that exist for long and float alone: a switch, a text or a missing parameter
// gives null.
template <template <class> class Widget> std::unique_ptr<Control> makeForNumber(const Order& order) {
    const auto type = getValueType(order.parameter);
    if (type == ParameterType::Long) return make<Widget<long>>(order);
    return type == ParameterType::Float ? make<Widget<float>>(order) : nullptr;
}

// Tries switches and texts first and leaves the rest to `makeForNumber`, so null remains for a
// missing parameter or a type that is none of the four.
template <template <class> class Widget> std::unique_ptr<Control> makeForChoice(const Order& order) {
    const auto type = getValueType(order.parameter);
    if (type == ParameterType::Bool) return make<Widget<bool>>(order);
    return type == ParameterType::String ? make<Widget<std::string>>(order) : makeForNumber<Widget>(order);
}

// `getValueType` does not tell a single value from a list, so the casts settle that first: a
// single bool gets a `ControlValueButton<bool>`, a list of bools a `ControlEnumButton<bool>`.
// Casting a null parameter gives null, so it falls through to `makeForChoice` and ends as null.
std::unique_ptr<Control> makeButton(const Order& order) {
    if (dynamic_cast<ParameterValue<bool>*>(order.parameter)) return make<ControlValueButton<bool>>(order);
    if (dynamic_cast<ParameterValue<long>*>(order.parameter)) return make<ControlValueButton<long>>(order);
    if (dynamic_cast<ParameterValue<float>*>(order.parameter)) return make<ControlValueButton<float>>(order);
    return makeForChoice<ControlEnumButton>(order);
}

// The names are what entries give as their "class" and must match exactly, including case;
// renaming one makes existing entries with the old name fail.
constexpr ControlType kControlTypes[] = {
    {"About", make<ControlAboutScreen>},
    {"Background", make<ControlBackground>},
    {"Bitmap", make<ControlBitmap>},
    {"Button", makeButton},
    {"ButtonChoice", makeForNumber<ControlValueButtonChoice>},
    {"Container", make<ControlContainer>},
    {"Display", makeDisplay},
    {"EQCurve", make<ControlEQCurve>},
    {"EQSection", make<ControlEQSection>},
    {"FavoriteButton", make<ControlFavoriteButton>},
    {"FFT", make<ControlFFT>},
    {"Help", make<ControlHelp>},
    {"Keyboard", make<ControlKeyboard>},
    {"Knob", make<ControlValueKnob>},
    {"LED", make<ControlValueLED>},
    {"PopupMenu", makeForChoice<ControlEnumPopupMenu>},
    {"PresetsMenu", make<ControlPresetsPopup>},
    {"Quorl", make<ControlQuorl>},
    {"RadioButtons", make<ControlRadioButtons>},
    {"Range", make<ControlValueRange>},
    {"Slider", make<ControlValueSlider>},
    {"SpectrumAnalyzer", make<ControlFFTSpectrum>},
    {"Text", makeText},
    {"TextValue", make<ControlValueText>},
    {"Trigger", make<ControlTriggerButton>},
    {"URL", make<ControlURL>},
    {"VersionInfo", make<ControlVersionInfo>},
    {"VUMeter", make<ControlVUMeter>},
    {"VUMeterLED", make<ControlVUMeterLEDs>},
};

}  // namespace

std::unique_ptr<Control> ControlManager::createFromDictionary(const Dictionary& entry) const {
    const std::string type = entry.getString("class");
    // An entry without a class is not an error and gives null, unlike one whose class is unknown.
    if (type.empty()) return nullptr;
    const std::string name = entry.getString("parameter");
    const Settings* settings = editor_ ? editor_->getSettings() : nullptr;
    // Stays null without an editor, settings or a parameter name; whether that matters is up to
    // the maker.
    Parameter* parameter = settings && !name.empty() ? settings->findParameter(name) : nullptr;
    const std::string valueType(parameter ? parameter->getTypeName() : "");

    std::unique_ptr<Control> control = createControl(entry, type, parameter, editor_);
    // Reached for an unknown class and for a refused parameter alike, such as a "Display" on a
    // float, so the exception carries the value type as well.
    if (!control) throw ErrorNoSuchControlType(here(), type, valueType);
    // For a "Knob" on a parameter "gain" whose type name is "float", this reads
    // "Knob<float>::gain".
    const std::string description = parameter ? type + '<' + valueType + ">::" + name : type;
    logLine(LogLevel::Trace, "  [0x%" PRIxPTR "] %s ", toAddress(control.get()), description.c_str());
    return control;
}

std::unique_ptr<Control> ControlManager::createControl(const Dictionary& entry, std::string_view type,
                                                       Parameter* parameter, Editor* editor) const {
    // The first match decides: if its maker answers null, the search does not go on.
    for (const ControlType& candidate : kControlTypes)
        if (candidate.name == type) return candidate.make({entry, parameter, editor});
    return nullptr;
}

}  // namespace velk
