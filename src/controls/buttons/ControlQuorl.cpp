/*
 * Puts a troubleshooting submenu on the logo and passes its commands to troubleshoot(). Whatever
 * that function does not carry out goes on to the link button.
 */
#include "controls/buttons/ControlQuorl.h"

#include "controls/base/Troubleshooting.h"
#include "core/Mission.h"
#include "core/diagnostics/MiniDumper.h"
#include "gui/PopupMenu.h"

namespace velk {
namespace {

constexpr int kTroubleshooting = 2000;
// The codes must follow the order of the Troubleshooting enum, since troubleshoot() subtracts this
// one: 2003 - 2001 = 2, the crash report.
constexpr int kEnableCPUMeters = 2001;  ///< The first of the three; the second switches the diagnostics, unoffered.
constexpr int kSubmitCrashReport = 2003;

}  // namespace

std::unique_ptr<Control> ControlQuorl::clone() const {
    return std::make_unique<ControlQuorl>(*this);
}

bool ControlQuorl::receive(const Message& message) {
    return (message.is(ControlCode::MenuCommand) && troubleshoot(message.data.asInt(), kEnableCPUMeters)) ||
           ControlURL::receive(message);
}

void ControlQuorl::buildContextMenu(PopupMenu& menu, Point /*point*/) {
    PopupMenu* submenu = menu.addSubmenu({this, kTroubleshooting, "Troubleshooting"});
    if (!submenu) return;
    submenu->addItem({this, kEnableCPUMeters, "Enable CPU meters", checkedIf(areCPUMetersEnabled())});
    // The entry appears when there is a dumper and it has a report to send.
    if (const MiniDumper* dumper = Mission::getMiniDumper(); dumper && dumper->shouldSendDump())
        submenu->addItem({this, kSubmitCrashReport, "Submit online crash report..."});
}

}  // namespace velk
