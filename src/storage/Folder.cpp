#include "storage/Folder.h"

#include "core/Text.h"
#include "storage/File.h"

#include <algorithm>
#include <memory>
#include <mutex>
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
    return toWide(getPathOf(""));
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

/// What the borrows of the current directory share.
struct Borrows {
    std::mutex mutex;
    int count = 0;
    std::wstring lender;  ///< The directory that the first borrow found, or nothing when it could not be read.
};

Borrows& getBorrows() {
    static Borrows borrows;
    return borrows;
}

std::wstring readCurrentDirectory() {
    std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    path.resize(length < path.size() ? length : 0);
    return path;
}

}  // namespace

CurrentFolder::CurrentFolder() {
    Borrows& borrows = getBorrows();
    const std::scoped_lock lock(borrows.mutex);
    if (borrows.count++ == 0) borrows.lender = readCurrentDirectory();
}

CurrentFolder::CurrentFolder(const Folder& folder) : CurrentFolder() {
    folder.makeCurrent();
}

CurrentFolder::~CurrentFolder() {
    Borrows& borrows = getBorrows();
    const std::scoped_lock lock(borrows.mutex);
    if (--borrows.count == 0 && !borrows.lender.empty()) SetCurrentDirectoryW(borrows.lender.c_str());
}

Folder Folder::getCurrent() {
    wchar_t path[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, path);
    return Folder(toUtf8(path));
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
