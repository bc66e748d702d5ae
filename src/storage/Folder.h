#pragma once

#include <cstddef>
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
    /// Makes this the current directory of the whole process. In a plug-in that is the host's, and never moved.
    void makeCurrent() const;
    /// The current directory of the whole process. A load resolves in its own: see WorkingFolder.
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

/// Lends the calling thread a folder in which relative names resolve for as long as it lives, in place of the current
/// directory: that is the whole process's, in a plug-in the host's, and the host may move it on any thread at any time.
/// A load lends its file's folder, so that what the file names relatively is found beside it. Nested ones stack; the
/// innermost counts. [any thread]
class [[nodiscard]] WorkingFolder {
public:
    explicit WorkingFolder(const Folder& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    /// The innermost lent folder of the calling thread, or else the process's current directory.
    [[nodiscard]] static Folder get();
    /// A whole path, made as the system makes one with get() current; the path itself when it cannot be.
    [[nodiscard]] static std::string resolve(std::string_view path);
    /// The path that the system is to be given on the calling thread: resolve() while a folder is lent, or else the
    /// path as it is, which the system resolves in the current directory.
    [[nodiscard]] static std::wstring toSystemPath(std::string_view path);

    struct Lent;  ///< What a thread's innermost one has lent it.

private:
    Lent* lent_;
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
