/*
 * Puts together the messages for the user from the product's details and keeps them in two objects
 * shared by the whole program. The getters hand out references to these, so the texts are empty
 * until the initialize functions have run. Nothing locks them, so filling has to be over before
 * other threads read.
 */
#include "core/DialogText.h"

#include "plugin/PluginInfo.h"

#include <utility>

namespace velk {
namespace {

ErrorTexts errorTexts;
DialogTexts dialogTexts;

}  // namespace

// The parameter text has been moved from by the time the alternative is set, so the copy comes
// from this->text. That relies on text being declared before alternative in the class.
DialogText::DialogText(std::string title, std::string text, std::string alternative)
    : title(std::move(title)), text(std::move(text)),
      alternative(alternative.empty() ? this->text : std::move(alternative)) {}

void initializeErrorTexts(const PluginInfo& info) {
    // Starts with a line break, so that it stands on its own line below each error.
    const std::string advice = "\nPlease reinstall " + info.getProductName() + ". ";
    // Replaces all four texts at once. Designated initializers must keep the order in which the
    // members are declared.
    errorTexts = {
        .loadingControls =
            "Error loading controls!  The plugin will function but no editor will be available." + advice,
        .registryKeyMissing = "Registry key missing, unable to continue." + advice,
        .loadingResources = "Error loading resources, unable to continue." + advice,
        .loadingSettings = "Error loading settings, unable to continue." + advice,
    };
}

void initializeDialogTexts(const PluginInfo& info) {
    const std::string address = '<' + info.getSupportEmail() + '>';
    // None of these entries passes an alternative, so each one's alternative equals its text.
    dialogTexts.ioConfigFailed = {"I/O configuration failed",
                                  info.getProductName() +
                                      " could not switch to the new I/O configuration!\r\n"
                                      "Please unload and reload the plugin for the new settings to take effect. "};
    dialogTexts.ioConfigChanged = {"I/O configuration changed",
                                   "The new I/O configuration will take effect on next load. "};
    dialogTexts.crashReportSent = {"Crash report sent",
                                   "The crash report was successfully sent. Please contact us at " + address +
                                       " to troubleshoot this issue.\r\n\n"};
    dialogTexts.crashReportFailed = {
        "Failed to send crash report",
        "The crash report failed to send. Please make sure you have a working internet connection.\n\n"
        "For support please visit our forum at " +
            info.getForumLink() + " or contact " + info.getVendor() + " by email at " + address + '.'};
    dialogTexts.unsavedChanges = {"You have unsaved changes",
                                  "Some programs have unsaved changes.  Are you sure you want to continue?"};
}

const ErrorTexts& getErrorTexts() {
    return errorTexts;
}

const DialogTexts& getDialogTexts() {
    return dialogTexts;
}

}  // namespace velk
