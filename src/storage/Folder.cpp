#include "storage/Folder.h"

#include "core/System.h"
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

std::wstring readCurrentDirectory() {
    std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    path.resize(length < path.size() ? length : 0);
    return path;
}

/// The whole path that the system makes of a folder, as it does for the current directory.
Folder getWholePath(const Folder& folder) {
    const auto path = toWide(folder.getPathOf(""));
    std::wstring whole(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(whole.size()), whole.data(), nullptr);
    whole.resize(length < whole.size() ? length : 0);
    return whole.empty() ? folder : Folder(toUtf8(whole));
}

/// A folder in the form in which the system reads the current directory back: without the prefix of long paths,
/// "\\?\" or "\\?\UNC\", which the system keeps in a whole path but drops from the current directory.
Folder getPlainForm(const Folder& folder) {
    constexpr std::string_view kLong = "\\\\?\\", kLongNetwork = "\\\\?\\UNC\\";
    const auto path = folder.getPath();
    if (path.starts_with(kLongNetwork)) return Folder("\\\\" + path.substr(kLongNetwork.size()));
    if (path.starts_with(kLong)) return Folder(path.substr(kLong.size()));
    return folder;
}

/// An address below every object of the callers' frames: a function that is never inlined has a frame of its own.
[[gnu::noinline]] const void* getStackPointer() {
    return __builtin_frame_address(0);
}

/// Where a borrow lives: its thread, the stack it runs on (a fiber has its own) and the place of its id there. One
/// that does not lie on the stack, as in an object on the heap, has no place there and is compared with no other.
struct Frame {
    explicit Frame(const std::uint64_t* id) : address(id) {
        const auto bounds = System::getStackBounds();
        if (bounds.holds(id, sizeof *id)) stack = bounds.base;
    }

    [[nodiscard]] bool isOnStackOf(const Frame& other) const {
        return stack && thread == other.thread && stack == other.stack;
    }

    DWORD thread = GetCurrentThreadId();
    const void* stack = nullptr;
    const std::uint64_t* address;
};

/// A folder that a borrow made current, and when: the later of two borrows that made a folder current is the one that
/// the directory is left to.
struct Placing {
    Folder folder;
    std::uint64_t turn;
};

/// A borrow of the current directory that has not ended.
struct Loan {
    std::uint64_t id;
    Frame frame;
    std::wstring found;           ///< What it puts back; empty when that could not be read, and then nothing is.
    std::vector<Placing> placed;  ///< What it made current, or the system made current for it.

    /// The last turn at which this borrow made the directory current, or 0 when it never did.
    [[nodiscard]] std::uint64_t getLastTurn(const std::wstring& directory) const {
        std::uint64_t last = 0;
        for (const Folder folder(toUtf8(directory)); const auto& placing : placed)
            if (placing.folder == folder) last = std::max(last, placing.turn);
        return last;
    }
    [[nodiscard]] bool hasPlaced(const std::wstring& directory) const { return getLastTurn(directory) != 0; }

    /// Whether this is a borrow that is still open on the stack of `inner`, a borrow that is being made: one in a
    /// caller's frame. Such a borrow lies above the stack pointer, and its place holds its id for as long as it
    /// lasts; the frame of one that the host unwound past lies below, or has been written over, all but surely. It
    /// reads only the calling thread's stack, above the stack pointer.
    [[nodiscard]] bool encloses(const Frame& inner) const {
        return frame.isOnStackOf(inner) && static_cast<const void*>(frame.address) > getStackPointer() &&
               *static_cast<const volatile std::uint64_t*>(frame.address) == id;
    }

    /// Whether this borrow's frame is gone from under `later`'s: the host has unwound past it.
    [[nodiscard]] bool isGoneBefore(const Frame& later) const { return frame.isOnStackOf(later) && !encloses(later); }
};

/// The borrows that have not ended. A host that unwinds past a load after a fault of ours ends none of the load's
/// borrows. Each such loan stays, at the cost of its few bytes, until the next borrow on its thread's stack shows that
/// it is gone; and a borrow that finds its folder current takes over what it found, as from any other thread.
struct Loans {
    std::mutex mutex;
    std::uint64_t lastId = 0;
    std::uint64_t lastTurn = 0;
    std::vector<Loan> open;

    /// A borrow that was taken for gone (see Loan::isGoneBefore) has no loan.
    void place(std::uint64_t id, Folder folder) {
        if (const auto loan = std::ranges::find(open, id, &Loan::id); loan != open.end())
            loan->placed.push_back({getPlainForm(folder), ++lastTurn});
    }

    /// Whether `loan` is the open borrow that made `directory` current last. Two borrows that overlap may both have
    /// made it current, the later one on top of a move of the host's: only that one knows what to put back.
    [[nodiscard]] bool placedLast(const Loan& loan, const std::wstring& directory) const {
        const auto turn = loan.getLastTurn(directory);
        return turn != 0 &&
               std::ranges::none_of(open, [&](const Loan& other) { return other.getLastTurn(directory) > turn; });
    }

    /// What a new borrow is to put back: the current directory, unless a borrow made it current. A borrow that
    /// encloses the new one on its own thread still needs its folder. One on another thread cannot rely on its folder,
    /// which any other may move, so the new one takes over what the last to make it current found, and so it does
    /// from a gone one. `self` is the borrow that asks again, if it is open already.
    [[nodiscard]] std::wstring findLender(const Frame& frame, std::uint64_t self = 0) const {
        auto lender = readCurrentDirectory();
        // What a borrow found may be another's folder in turn: each step goes back one borrow, as far as there are.
        for (std::size_t step = 0; step < open.size(); ++step) {
            const Loan* owner = nullptr;
            for (const Loan& loan : open)
                if (loan.id != self && loan.getLastTurn(lender) > (owner ? owner->getLastTurn(lender) : 0))
                    owner = &loan;
            if (!owner) break;  // The host's own.
            const auto needsIt = [&](const Loan& loan) {
                return loan.id != self && loan.hasPlaced(lender) && loan.encloses(frame);
            };
            if (std::ranges::any_of(open, needsIt)) break;
            lender = owner->found;
        }
        return lender;
    }
};

Loans& getLoans() {
    static Loans loans;
    return loans;
}

}  // namespace

CurrentFolder::CurrentFolder() {
    Loans& loans = getLoans();
    const std::scoped_lock lock(loans.mutex);
    id_ = ++loans.lastId;
    const Frame frame(&id_);
    Loan loan{id_, frame, loans.findLender(frame), {}};
    std::erase_if(loans.open, [&](const Loan& other) { return other.isGoneBefore(frame); });
    loans.open.push_back(std::move(loan));
}

CurrentFolder::CurrentFolder(const Folder& folder) : CurrentFolder() {
    Loans& loans = getLoans();
    const std::scoped_lock lock(loans.mutex);
    // Not read back afterwards: the host may have moved it again already.
    const Folder whole = getWholePath(folder);
    whole.makeCurrent();
    loans.place(id_, whole);
}

void CurrentFolder::renew() {
    Loans& loans = getLoans();
    const std::scoped_lock lock(loans.mutex);
    const auto loan = std::ranges::find(loans.open, id_, &Loan::id);
    if (loan == loans.open.end() || loan->hasPlaced(readCurrentDirectory())) return;
    loan->found = loans.findLender(loan->frame, id_);
}

void CurrentFolder::adopt(const Folder& folder) {
    Loans& loans = getLoans();
    const std::scoped_lock lock(loans.mutex);
    loans.place(id_, folder);
}

CurrentFolder::~CurrentFolder() {
    Loans& loans = getLoans();
    const std::scoped_lock lock(loans.mutex);
    const auto loan = std::ranges::find(loans.open, id_, &Loan::id);
    if (loan == loans.open.end()) return;
    if (!loan->found.empty() && loans.placedLast(*loan, readCurrentDirectory()))
        SetCurrentDirectoryW(loan->found.c_str());
    loans.open.erase(loan);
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
