/*
 * Walks the controls description depth first and turns each entry into a control that its parent,
 * or the editor's top-level list, owns. A new control reads its entry, takes on a special role if
 * its id names one, is mapped to a MIDI controller if the entry asks for it, and is made known to
 * the editor before its children are built. The editor's root, background, help and text display
 * are set on the way.
 */
#include "gui/editor/EditorBuilder.h"

#include "controls/ControlValue.h"
#include "controls/panels/ControlDebugInfo.h"
#include "controls/panels/ControlHelp.h"
#include "controls/panels/ControlInfo.h"
#include "core/Log.h"
#include "core/Mission.h"
#include "gui/ControlManager.h"
#include "gui/Editor.h"
#include "gui/editor/MidiRemote.h"
#include "plugin/PluginInfo.h"
#include "storage/Dictionary.h"

namespace velk {
namespace {

constexpr int kBackgroundZOrder = 255;

const char* getBuildSuffix(PluginInfo::BuildType type) {
    switch (type) {
    case PluginInfo::BuildType::Development: return " Debug Build";
    case PluginInfo::BuildType::Alpha: return " Alpha";
    case PluginInfo::BuildType::Beta: return " Beta";
    default: return "";
    }
}

}  // namespace

void EditorBuilder::buildControls(const Dictionary& description, Control* parent) {
    for (const Dictionary::View& entry : description.getArrayItems("controls")) {
        std::unique_ptr<Control> created = create(*entry);
        // An entry that yields no control is skipped together with everything below it.
        if (!created) continue;
        Control& control =
            parent ? parent->addChild(std::move(created)) : *editor_.topLevelControls_.emplace_back(std::move(created));
        control.read(*entry);
        assignRole(control);
        assignController(*entry, control);
        editor_.addControl(&control);
        buildControls(*entry, &control);
        // Sorted only now, because assignRole may have changed the z-order of a child while it was
        // built.
        control.sortChildren();
    }
}

std::unique_ptr<Control> EditorBuilder::create(const Dictionary& entry) const {
    try {
        return editor_.controlManager_->createFromDictionary(entry);
    } catch (const Error& error) {
        logError(LogLevel::Error, error);
        // Passed on after logging, so one entry that fails with an Error ends the whole build.
        throw;
    }
}

void EditorBuilder::assignRole(Control& control) {
    if (control.getId() == "special::background") {
        adoptBackground(control);
    } else if (control.getId() == "special::help") {
        editor_.help_ = dynamic_cast<ControlHelp*>(&control);
        control.setZOrder(ControlHelp::kZOrder);
        if (editor_.help_ && !editor_.getShowTooltips()) editor_.help_->disable();
    } else if (control.getId() == "special::textdisplay") {
        adoptTextDisplay(control);
    }
}

void EditorBuilder::adoptBackground(Control& background) {
    editor_.background_ = editor_.root_ = &background;
    // A background without a parent is the control that buildControls has just appended, and that
    // is the one wrapInDebugPanel takes from the back of the list.
    if (editor_.preferences_.showCPUMeters && !background.getParent()) wrapInDebugPanel();
    // Has to follow the wrapping: the root is then the panel, and the editor takes its size from
    // that.
    editor_.setRect(editor_.root_->getBounds());
    logLine(LogLevel::Info, "plugin size is %dx%d", editor_.getRect().getWidth(), editor_.getRect().getHeight());
    background.setZOrder(kBackgroundZOrder);
}

/// The panel takes the place of the newest top-level control, and holds it.
void EditorBuilder::wrapInDebugPanel() {
    logLine(LogLevel::Trace, "adding debug controls...");
    std::unique_ptr<Control>& slot = editor_.topLevelControls_.back();
    // The background moves into the panel before the slot is overwritten, so the control survives
    // and references to it stay valid.
    slot = std::make_unique<ControlDebugInfo>(&editor_, std::move(slot));
    editor_.root_ = slot.get();
    logLine(LogLevel::Trace, "attaching performance meters...");
    editor_.attachMeters(static_cast<ControlDebugInfo&>(*slot));
}

void EditorBuilder::adoptTextDisplay(Control& control) {
    auto* display = dynamic_cast<ControlText*>(&control);
    if (!display) return;
    editor_.info_->setTextControl(display);
    const PluginInfo& info = Mission::getPluginInfo();
    editor_.postInfo(&editor_,
                     info.getProductName() + ' ' + info.getVersionString() + getBuildSuffix(info.getBuildType()), 0);
}

void EditorBuilder::assignController(const Dictionary& entry, Control& control) {
    auto* valueControl = dynamic_cast<ControlValue*>(&control);
    const std::optional<int> controller = entry.find<int>("midi");
    if (!valueControl || !controller) return;
    editor_.midiRemote_->map(*controller, valueControl);
    // A default value is applied here only if the entry names a controller as well.
    if (const std::optional<float> value = entry.find<float>("defval")) valueControl->setNormalizedValue(*value);
}

}  // namespace velk
