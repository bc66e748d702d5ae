/*
 * Carries out the troubleshooting commands for whichever control received the menu code. Two of
 * them flip a stored user preference, the third sends a crash report and tells the user how that
 * went.
 */
#include "controls/base/Troubleshooting.h"

#include "core/DialogText.h"
#include "core/Keys.h"
#include "core/Mission.h"
#include "core/System.h"
#include "core/diagnostics/MiniDumper.h"

#include <string_view>

namespace velk {
namespace {

/// A user preference that only this switch writes.
constexpr std::string_view kSubmitDiagnostics = "SubmitDiagnostics";

void invertPreference(std::string_view name) {
    // A preference that was never stored counts as false, so the first switch stores true.
    Preferences& preferences = Mission::getUserPreferences();
    preferences.setBool(name, !preferences.getBool(name).value_or(false));
}

void submitCrashReport(MiniDumper& dumper) {
    System::setCursor(System::Cursor::Wait);
    // The outcome is kept until the arrow cursor is back, so the message box does not appear under
    // the wait cursor.
    const bool sent = dumper.sendDump();
    System::setCursor(System::Cursor::Arrow);
    const DialogTexts& texts = getDialogTexts();
    System::showInformation((sent ? texts.crashReportSent : texts.crashReportFailed).alternative);
}

}  // namespace

bool areCPUMetersEnabled() {
    return Mission::getUserPreferences().getBool(Key::ShowCPUMeters).value_or(false);
}

bool troubleshoot(int command, int first) {
    // With `first` at 2001, code 2003 gives 2, which is SubmitCrashReport. A code outside the
    // three matches no case and is refused.
    switch (static_cast<Troubleshooting>(command - first)) {
    case Troubleshooting::ToggleCPUMeters:
        invertPreference(Key::ShowCPUMeters);
        System::showInformation("Please close and re-open the plugin window for this change to take effect.");
        return true;
    case Troubleshooting::ToggleDiagnostics: invertPreference(kSubmitDiagnostics); return true;
    case Troubleshooting::SubmitCrashReport:
        if (MiniDumper* dumper = Mission::getMiniDumper()) {
            submitCrashReport(*dumper);
            return true;
        }
        return false;
    default: return false;
    }
}

}  // namespace velk
