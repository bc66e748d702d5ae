#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class File;
class Window;

/// The path of a directory. Either slash separates when it is read; it is printed with backslashes.
class Folder {
public:
    /// Empty and relative.
    Folder() = default;
    explicit Folder(std::string_view path) { setPath(path); }

    void setPath(std::string_view path);
    [[nodiscard]] std::string getPath() const;
    /// The path of an entry of this folder.
    [[nodiscard]] std::string getPathOf(std::string_view name) const;
    /// The last component.
    [[nodiscard]] std::string getName() const;
    [[nodiscard]] Folder getParent() const;
    /// The last `count` components as a relative folder; an empty one when there are fewer.
    [[nodiscard]] Folder getTail(std::size_t count) const;
    [[nodiscard]] bool isRelative() const { return root_ == Root::None; }
    /// Whether the path starts with neither a separator nor a drive.
    [[nodiscard]] static bool isRelativePath(std::string_view path);

    /// A `sub` that is not relative replaces this folder, here and in join().
    Folder& append(const Folder& sub);
    [[nodiscard]] Folder join(const Folder& sub) const;
    [[nodiscard]] File join(const File& file) const;

    /// Does not ask whether the folders are relative: "Audio" equals "\Audio".
    bool operator==(const Folder& other) const { return startsWith(other) && other.startsWith(*this); }
    bool operator<(const Folder& other) const { return getPath() < other.getPath(); }
    [[nodiscard]] bool startsWith(const Folder& prefix) const;
    /// Whether this is the file's folder or lies below it.
    [[nodiscard]] bool isInFolderOf(const File& file) const;

    [[nodiscard]] bool exists() const;
    /// Creates every missing level.
    bool create() const;
    /// Makes this the current directory of the whole process. In a plug-in it is the host's: see CurrentFolder.
    void makeCurrent() const;
    [[nodiscard]] static Folder getCurrent();

    // These append in the file system's order and answer the vector's new size, or 0 when the folder cannot be read.
    int listFolders(std::vector<Folder>& folders) const;
    int listFiles(std::vector<File>& files) const;
    /// The files of the sub-folders come first.
    int listFilesRecursive(std::vector<File>& files) const;

    /// [editor thread] Lets the user pick this folder; false when cancelled.
    bool browse(std::string_view title, const Window* owner);

private:
    enum class Root {
        None,
        Local,    ///< A drive or one separator.
        Network,  ///< Two separators, then a server and a share.
    };

    /// Ends in a separator, because a bare "C:" means that drive's current directory to Windows.
    [[nodiscard]] std::wstring getSystemPath() const;

    std::vector<std::string> components_;
    Root root_ = Root::None;
};

/// Borrows the current directory of the whole process for as long as it lives. In a plug-in the directory is the
/// host's, whose relative paths resolve in it, and the host may move it on any thread at any time. While the borrow
/// lasts the directory may be moved, to `folder` or by the system on our behalf (its file dialogs do, see adopt());
/// when the borrow ends, the directory that it found is put back, to the letter, but only while the current one is a
/// folder that it made current itself, and no other open borrow made it current after it. A directory that the host
/// set meanwhile stays. Borrows on several threads at once see each other's folders meanwhile, and one that finds
/// another's folder current takes over what the last borrow to make it current found. [any thread]
class [[nodiscard]] CurrentFolder {
public:
    CurrentFolder();  ///< Moves nothing itself.
    explicit CurrentFolder(const Folder& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

    /// Counts `folder` among those that this borrow made current, because the system moved there for it.
    void adopt(const Folder& folder);
    /// Takes the current directory for the one to put back, as a new borrow would, unless this borrow made it current:
    /// the host has moved it since. For a borrow that lets the system move the directory, just before each move.
    void renew();

private:
    std::uint64_t id_;
};

namespace System {

enum class SpecialFolder {
    InstallFolder = 0,     ///< From the machine's preference "InstallPath"; its absence is a fatal error.
    ResourcesFolder = 1,   ///< "ResourcesDir" inside the installation.
    SharedDataFolder = 2,  ///< The product's folder in the application data of all users.
    DocumentsFolder = 3,   ///< The product's folder in the user's documents.
};
using enum SpecialFolder;

/// Looked up on every call, and not created. Empty when it cannot be found.
[[nodiscard]] Folder getFolderLocation(SpecialFolder which);

}  // namespace System
}  // namespace velk
