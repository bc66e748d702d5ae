#pragma once

#include "core/Preferences.h"
#include "support/Sandbox.h"

#include <string>
#include <string_view>

namespace velk::test {

/// A fresh sandbox with what the installer leaves: the machine preferences, and a resources folder that holds an
/// empty Resources.xml. Enough to load a DLL; MissionTest adds a started mission in this program.
class Installation : public Sandbox {
public:
    explicit Installation(std::string product = "Corvane Equalizer", std::string vendor = "Quorl");

    [[nodiscard]] std::string getResourcesFolder() const { return getPath("Install/Resources"); }
    /// Writes a file in the resources folder, and answers its full path.
    std::string writeResource(std::string_view relativePath, std::string_view bytes) const;
    /// Copies a folder's content over the resources, as in copyResources(getSourceFolder() + "\\resources").
    void copyResources(std::string_view folder) const;

    /// The product's key, open for writing.
    [[nodiscard]] Preferences openPreferences(Preferences::Root root) const;
    /// The log so far, with plain line feeds.
    [[nodiscard]] std::string readLog() const;
    /// How many lines of the log end in the text.
    [[nodiscard]] int countLogLines(std::string_view ending) const;

private:
    std::string product_;
    std::string vendor_;
};

}  // namespace velk::test
