#include "controls/buttons/ControlQuorl.h"

#include "core/DialogText.h"
#include "core/Keys.h"
#include "core/Mission.h"
#include "core/System.h"
#include "core/diagnostics/MiniDumper.h"
#include "gui/PopupMenu.h"

namespace velk {
namespace {

constexpr int kTroubleshooting = 2000;
constexpr int kEnableCPUMeters = 2001;
constexpr int kSubmitCrashReport = 2003;

bool areCPUMetersEnabled() {
    return Mission::getUserPreferences().getBool(Key::ShowCPUMeters).value_or(false);
}

void toggleCPUMeters() {
    Mission::getUserPreferences().setBool(Key::ShowCPUMeters, !areCPUMetersEnabled());
    System::showInformation("Please close and re-open the plugin window for this change to take effect.");
}

void submitCrashReport(MiniDumper& dumper) {
    System::setCursor(System::Cursor::Wait);
    const bool sent = dumper.sendDump();
    System::setCursor(System::Cursor::Arrow);
    const DialogTexts& texts = getDialogTexts();
    System::showInformation((sent ? texts.crashReportSent : texts.crashReportFailed).alternative);
}

bool perform(int command) {
    if (command == kEnableCPUMeters) {
        toggleCPUMeters();
        return true;
    }
    MiniDumper* dumper = Mission::getMiniDumper();
    if (command != kSubmitCrashReport || !dumper) return false;
    submitCrashReport(*dumper);
    return true;
}

}  // namespace

std::unique_ptr<Control> ControlQuorl::clone() const {
    return std::make_unique<ControlQuorl>(*this);
}

bool ControlQuorl::receive(const Message& message) {
    return (message.is(ControlCode::MenuCommand) && perform(message.data.asInt())) || ControlURL::receive(message);
}

void ControlQuorl::buildContextMenu(PopupMenu& menu, Point /*point*/) {
    PopupMenu* submenu = menu.addSubmenu({this, kTroubleshooting, "Troubleshooting"});
    if (!submenu) return;
    submenu->addItem({this, kEnableCPUMeters, "Enable CPU meters", checkedIf(areCPUMetersEnabled())});
    if (const MiniDumper* dumper = Mission::getMiniDumper(); dumper && dumper->shouldSendDump())
        submenu->addItem({this, kSubmitCrashReport, "Submit online crash report..."});
}

}  // namespace velk
