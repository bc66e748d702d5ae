#pragma once

#include "core/Win32Types.h"

#include <string>
#include <string_view>

namespace velk::test {

/// While it lives, the whole process (its DLLs included) sees an empty registry of its own, and the user's application
/// data and documents lie in a temporary folder. Every test program runs inside one; a test may nest a fresh one.
class Sandbox {
public:
    Sandbox();
    /// Deletes the keys and the folder.
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    /// The innermost one.
    [[nodiscard]] static Sandbox& getCurrent();
    /// Deletes the sandboxes that a process which has ended made and, killed or crashed, left behind, and none of a
    /// program that lives.
    static void removeLeftovers(unsigned long processId);

    /// The temporary folder, which a test may fill as it likes.
    [[nodiscard]] const std::string& getFolder() const { return folder_; }
    /// The full path of something in that folder.
    [[nodiscard]] std::string getPath(std::string_view relativePath) const;
    /// Writes a file in that folder, and answers its full path.
    std::string write(std::string_view relativePath, std::string_view bytes) const;

    [[nodiscard]] std::string getLocalDataFolder() const { return getPath("LocalData"); }
    [[nodiscard]] std::string getSharedDataFolder() const { return getPath("SharedData"); }
    [[nodiscard]] std::string getDocumentsFolder() const { return getPath("Documents"); }

private:
    /// Makes a folder of a name that no other sandbox has, and holds it for as long as this one lives.
    void claimFolder();
    void enter() const;
    void redirectShellFolders() const;

    Sandbox* const outer_;
    std::string name_;
    bool inherited_ = false;  ///< The outermost sandbox of a child process is the current one of its parent.
    std::string folder_;
    HKEY machine_ = nullptr;
    HKEY user_ = nullptr;
    HANDLE owner_ = nullptr;  ///< Holds the lock that tells other programs that this one lives.
};

}  // namespace velk::test
