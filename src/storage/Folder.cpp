#include "storage/Folder.h"

#include "core/System.h"
#include "core/Text.h"
#include "core/threads/ThreadSlot.h"
#include "storage/File.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include <windows.h>

namespace velk {
namespace {

constexpr std::string_view kSeparators = "\\/";

bool isSeparator(char character) {
    return kSeparators.find(character) != std::string_view::npos;
}

enum class EntryKind { File, Directory };

/// Nothing when the directory cannot be read.
std::optional<std::vector<std::string>> listNames(const std::wstring& directory, EntryKind kind) {
    if (directory.empty()) return std::nullopt;
    WIN32_FIND_DATAW entry{};
    HANDLE handle = FindFirstFileW((directory + L'*').c_str(), &entry);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::unique_ptr<void, decltype(&FindClose)> search(handle, FindClose);

    std::vector<std::string> names;
    do {
        auto name = toUtf8(entry.cFileName);
        const bool isDirectory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isDirectory == (kind == EntryKind::Directory) && name != "." && name != "..")
            names.push_back(std::move(name));
    } while (FindNextFileW(search.get(), &entry));
    return names;
}

}  // namespace

bool Folder::isRelativePath(std::string_view path) {
    return path.find_first_of(kSeparators) != 0 && path.find(':') != 1;
}

void Folder::setPath(std::string_view path) {
    const bool isNetwork = path.size() > 2 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
    root_ = isRelativePath(path) ? Root::None : Root::Local;
    if (isNetwork) root_ = Root::Network;

    components_.clear();
    for (std::size_t start = 0; start < path.size();) {
        const auto end = std::min(path.find_first_of(kSeparators, start), path.size());
        if (end > start) components_.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
}

std::string Folder::getPath() const {
    std::string path;
    for (const auto& component : components_) path.append(path.empty() ? "" : "\\").append(component);

    if (root_ == Root::Network) return "\\\\" + path;
    return root_ == Root::Local && isRelativePath(path) ? '\\' + path : path;
}

std::string Folder::getPathOf(std::string_view name) const {
    auto path = getPath();
    if (!components_.empty()) path += '\\';
    return path.append(name);
}

std::wstring Folder::getSystemPath() const {
    return WorkingFolder::toSystemPath(getPathOf(""));
}

std::string Folder::getName() const {
    return components_.empty() ? std::string() : components_.back();
}

Folder Folder::getParent() const {
    auto parent = *this;
    if (!components_.empty()) parent.components_.pop_back();
    return parent;
}

Folder Folder::getTail(std::size_t count) const {
    Folder tail;
    if (count <= components_.size())
        tail.components_.assign(components_.end() - static_cast<std::ptrdiff_t>(count), components_.end());
    return tail;
}

Folder& Folder::append(const Folder& sub) {
    return *this = join(sub);
}

Folder Folder::join(const Folder& sub) const {
    if (!sub.isRelative()) return sub;
    auto joined = *this;
    joined.components_.insert(joined.components_.end(), sub.components_.begin(), sub.components_.end());
    return joined;
}

File Folder::join(const File& file) const {
    return {*this, file};
}

bool Folder::startsWith(const Folder& prefix) const {
    return (root_ == Root::Network) == (prefix.root_ == Root::Network) &&
           components_.size() >= prefix.components_.size() &&
           std::equal(prefix.components_.begin(), prefix.components_.end(), components_.begin());
}

bool Folder::isInFolderOf(const File& file) const {
    return startsWith(file.getFolder());
}

bool Folder::exists() const {
    const auto attributes = GetFileAttributesW(getSystemPath().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Folder::create() const {
    if (components_.empty() || exists()) return true;
    // The parent's result is no guide: a server is no directory, yet its shares are.
    getParent().create();
    // Another instance may have made it in the meantime.
    return CreateDirectoryW(getSystemPath().c_str(), nullptr) != 0 || exists();
}

void Folder::makeCurrent() const {
    SetCurrentDirectoryW(getSystemPath().c_str());
}

namespace {

/// What `read` writes, which answers the length in characters, with the final null when the buffer is too small.
/// It is asked again while the answer does not fit: another thread may have moved the current directory to a longer
/// path in between. Empty when it cannot be read.
template <class Read> std::wstring readWhole(Read read) {
    std::wstring text;
    for (DWORD length = read(0, nullptr); length > text.size();) {
        text.resize(length);
        length = read(static_cast<DWORD>(text.size()), text.data());
        if (length < text.size()) return text.substr(0, length);
    }
    return {};
}

std::wstring readCurrentDirectory() {
    return readWhole([](DWORD size, wchar_t* text) { return GetCurrentDirectoryW(size, text); });
}

/// The whole path that the system makes of `path`, with the current directory where it is relative; empty when it
/// cannot. Without the prefix of long paths, "\\?\", the system resolves "." and "..".
std::wstring makeWhole(const std::wstring& path) {
    return readWhole([&](DWORD size, wchar_t* text) { return GetFullPathNameW(path.c_str(), size, text, nullptr); });
}

/// A path in the form in which the system reads the current directory back: without the prefix of long paths,
/// "\\?\" or "\\?\UNC\", so that "." and ".." in what is joined to it resolve as they did in a current directory.
std::string getPlainForm(std::string path) {
    constexpr std::string_view kLong = "\\\\?\\", kLongNetwork = "\\\\?\\UNC\\";
    if (path.starts_with(kLongNetwork)) return path.replace(0, kLongNetwork.size(), "\\\\");
    if (path.starts_with(kLong)) return path.erase(0, kLong.size());
    return path;
}

/// Whether the system resolves `path` without a current directory: it starts with a server or with a drive, a colon
/// and a separator. "\x" lies on the current directory's drive, and "C:x" in it when it is on that drive.
bool isWhole(std::string_view path) {
    const bool hasDrive = path.size() > 2 && path[1] == ':' && isSeparator(path[2]);
    return hasDrive || (path.size() > 1 && isSeparator(path[0]) && isSeparator(path[1]));
}

/// `path` as the system resolves it with `base`, a whole path, current.
std::string resolveIn(const std::string& base, std::string_view path) {
    const auto driveOf = [](std::string_view text) {
        return text.size() > 1 && text[1] == ':' ? std::toupper(static_cast<unsigned char>(text[0])) : 0;
    };
    const int drive = driveOf(path);
    std::string joined;
    if (isWhole(path) || (drive != 0 && drive != driveOf(base))) {
        joined = path;  // It needs no current directory, or has its drive's own.
    } else if (const auto rest = path.substr(drive != 0 ? 2 : 0); !rest.empty() && isSeparator(rest[0])) {
        // On the base's drive, or on its server's share.
        const auto server = std::min(base.find_first_of(kSeparators, 2), base.size());
        joined = (driveOf(base) != 0 ? base.substr(0, 2) : base.substr(0, base.find_first_of(kSeparators, server + 1)))
                     .append(rest);
    } else {
        joined = base;
        if (!joined.empty() && !isSeparator(joined.back())) joined += '\\';
        joined.append(rest);
    }
    const auto whole = makeWhole(toWide(joined));
    return whole.empty() ? joined : toUtf8(whole);
}

}  // namespace

/// A lent folder in the heap, where the thread's slot can point to it even after a host has unwound past a load after
/// a fault of ours: that load's folder then stays lent to the thread, which is safe, if not right, and takes a few
/// bytes.
struct WorkingFolder::Lent {
    std::string folder;  ///< Whole and plain.
    Lent* outer;
};

namespace {

/// Each thread's innermost lent folder. While the slot is closed, nothing is lent, and names resolve in the current
/// directory as outside a load.
constinit ThreadSlot lentSlot;
const ThreadSlotOwner lentSlotOwner(lentSlot);

WorkingFolder::Lent* getLent() {
    return static_cast<WorkingFolder::Lent*>(lentSlot.get());
}

}  // namespace

WorkingFolder::WorkingFolder(const Folder& folder)
    : lent_(new Lent{getPlainForm(resolve(folder.getPathOf(""))), getLent()}) {
    lentSlot.set(lent_);
}

WorkingFolder::~WorkingFolder() {
    // An inner one that the host unwound past is dropped here too.
    lentSlot.set(lent_->outer);
    delete lent_;
}

Folder WorkingFolder::get() {
    const Lent* lent = getLent();
    return lent ? Folder(lent->folder) : Folder::getCurrent();
}

std::string WorkingFolder::resolve(std::string_view path) {
    if (const Lent* lent = getLent()) return resolveIn(lent->folder, path);
    const auto whole = makeWhole(toWide(path));
    return whole.empty() ? std::string(path) : toUtf8(whole);
}

std::wstring WorkingFolder::toSystemPath(std::string_view path) {
    return getLent() && !path.empty() ? toWide(resolve(path)) : toWide(path);
}

Folder Folder::getCurrent() {
    return Folder(toUtf8(readCurrentDirectory()));
}

int Folder::listFolders(std::vector<Folder>& folders) const {
    const auto names = listNames(getSystemPath(), EntryKind::Directory);
    if (!names) return 0;
    for (const auto& name : *names) folders.push_back(join(Folder(name)));
    return static_cast<int>(folders.size());
}

int Folder::listFiles(std::vector<File>& files) const {
    const auto names = listNames(getSystemPath(), EntryKind::File);
    if (!names) return 0;
    for (const auto& name : *names) files.push_back(join(File(name)));
    return static_cast<int>(files.size());
}

int Folder::listFilesRecursive(std::vector<File>& files) const {
    std::vector<Folder> folders;
    listFolders(folders);
    for (const auto& folder : folders) folder.listFilesRecursive(files);
    return listFiles(files);
}

}  // namespace velk
