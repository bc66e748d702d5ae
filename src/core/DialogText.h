#pragma once

#include <string>

namespace velk {

class PluginInfo;

/// The texts of one message box. Boxes show `alternative`, under the product's name.
struct DialogText {
    DialogText() = default;
    /// An empty alternative becomes a copy of the text.
    DialogText(std::string title, std::string text, std::string alternative = {});

    std::string title;
    std::string text;
    std::string alternative;
};

/// What the user is told when the installation is damaged.
struct ErrorTexts {
    std::string loadingControls;
    std::string registryKeyMissing;
    std::string loadingResources;
    std::string loadingSettings;
};

struct DialogTexts {
    DialogText ioConfigFailed;
    DialogText ioConfigChanged;
    DialogText crashReportSent;
    DialogText crashReportFailed;
    DialogText unsavedChanges;
};

// The message catalogue: filled when the plug-in information initializes, read-only afterwards.
void initializeErrorTexts(const PluginInfo& info);
void initializeDialogTexts(const PluginInfo& info);
[[nodiscard]] const ErrorTexts& getErrorTexts();
[[nodiscard]] const DialogTexts& getDialogTexts();

}  // namespace velk
