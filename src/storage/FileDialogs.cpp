// The operations of File and Folder that ask the user.

#include "core/Keys.h"
#include "core/Log.h"
#include "core/Mission.h"
#include "core/System.h"
#include "gui/Window.h"
#include "storage/File.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <windows.h>

#include <cderr.h>
#include <commdlg.h>
#include <shlobj.h>

namespace velk {
namespace {

HWND handleOf(const Window* window) {
    return window ? window->getHandle() : nullptr;
}

/// The common dialogs, taken when the first one opens rather than when this DLL loads. Their library brings in one
/// that registers window classes as it loads, under the loader's lock. Should a host thread make the process's first
/// call of the window system meanwhile, the window system's one-time set-up on that thread needs the loader's lock
/// while the registration waits for that set-up, and the host never ends its scan. The library stays for the process,
/// since a dialog's code must outlive its last use.
class CommonDialogFunctions {
public:
    static const CommonDialogFunctions& get() {
        static const CommonDialogFunctions functions;
        return functions;
    }

    [[nodiscard]] bool isComplete() const { return openFile_ && saveFile_ && extendedError_; }
    bool openFile(OPENFILENAMEW* request) const { return isComplete() && openFile_(request); }
    bool saveFile(OPENFILENAMEW* request) const { return isComplete() && saveFile_(request); }
    /// Why the last dialog of this thread failed, or 0 when it was cancelled.
    [[nodiscard]] DWORD getExtendedError() const { return isComplete() ? extendedError_() : CDERR_INITIALIZATION; }

private:
    CommonDialogFunctions() : library_(LoadLibraryW(L"comdlg32.dll")) {
        if (!library_) return;
        openFile_ = find<decltype(&GetOpenFileNameW)>("GetOpenFileNameW");
        saveFile_ = find<decltype(&GetSaveFileNameW)>("GetSaveFileNameW");
        extendedError_ = find<decltype(&CommDlgExtendedError)>("CommDlgExtendedError");
    }

    template <class Function> Function find(const char* name) const {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library_, name)));
    }

    HMODULE library_;
    decltype(&GetOpenFileNameW) openFile_ = nullptr;
    decltype(&GetSaveFileNameW) saveFile_ = nullptr;
    decltype(&CommDlgExtendedError) extendedError_ = nullptr;
};

/// A file dialog of ours, from before it opens until after it has closed, and what it shows. The process's current
/// directory is the host's, but the common dialogs make current each file system folder that they show, the first one
/// and the chosen file's folder among them. OFN_NOCHANGEDIR would put back the directory that the dialog found, over
/// one that the host set meanwhile, and Windows ignores it when opening. So while dialogs of ours are open, a folder
/// that is found current and that none of them shows is the host's newest; and a dialog that closes on a folder that it
/// showed puts that back. The current directory is read as a dialog opens, and whenever its thread is between two of
/// the dialogs' messages: before the dialog handles one, since a move of the host's comes before a move of the
/// dialog's, and after, since the host may move while the dialog handles it, as under the dialog's box that a file is
/// missing. The dialog's thread is the host's, whose other windows, such as a tool window that stays enabled while the
/// dialog is modal, move the host's directory for the host; they do so between the dialog's messages.
class ShownFolder {
public:
    ShownFolder() {
        Shared& shared = getShared();
        const std::scoped_lock lock(shared.mutex);
        shared.noteCurrent();
        shared.open.push_back(this);
        if (ThreadHooks* hooks = shared.findHooks(); hooks) {
            ++hooks->users;
        } else {
            shared.hooks.push_back({thread_, SetWindowsHookExW(WH_CALLWNDPROC, &beforeMessage, nullptr, thread_),
                                    SetWindowsHookExW(WH_CALLWNDPROCRET, &afterMessage, nullptr, thread_)});
        }
    }

    ShownFolder(const ShownFolder&) = delete;
    ShownFolder& operator=(const ShownFolder&) = delete;

    /// Puts the host's newest folder back over the one that the dialog showed last, or over the chosen file's folder.
    ~ShownFolder() {
        Shared& shared = getShared();
        const std::scoped_lock lock(shared.mutex);
        shared.settle();
        std::erase(shared.open, this);
        // Read as late as can be: a move of the host's between this read and the put-back would be lost, and nothing in
        // the system lets the two be one step.
        const Folder current = Folder::getCurrent();
        const bool isOurs = current == shown_ || (chosen_ && current == *chosen_);
        if (isOurs && !shared.hosts.getPath().empty()) shared.hosts.makeCurrent();
        const auto hooks = std::ranges::find(shared.hooks, thread_, &ThreadHooks::thread);
        if (--hooks->users > 0) return;
        if (hooks->before) UnhookWindowsHookEx(hooks->before);
        if (hooks->after) UnhookWindowsHookEx(hooks->after);
        shared.hooks.erase(hooks);
    }

    /// The dialog made the chosen file's folder current as it closed.
    void choose(const Folder& folder) { chosen_ = folder; }

private:
    /// Whom a message goes to: a dialog, itself or a window within it, or a box that it shows; or none of ours.
    struct Addressee {
        ShownFolder* dialog = nullptr;
        bool isBox = false;
    };

    /// The hooks of a thread that has dialogs of ours open: one pair for them all, since a hook cannot tell whose it
    /// is.
    struct ThreadHooks {
        DWORD thread;
        HHOOK before;
        HHOOK after;
        int users = 1;
        /// For each message that the thread is handling, the innermost last, whom it goes to. The window of a
        /// message may be gone by the time it has been handled, as a folder's list is when the dialog shows another.
        std::vector<Addressee> handling;
        bool isAsking = false;  ///< While it asks its dialogs what they show, which are messages too.

        /// Whether a dialog of the thread is handling a message of its own, as it does when it moves, among the first
        /// `count` messages; a box of its own above that message lets it wait for the user.
        [[nodiscard]] bool isBusy(std::size_t count) const {
            for (std::size_t index = count; index-- > 0;)
                if (handling[index].dialog) return !handling[index].isBox;
            return false;
        }
        [[nodiscard]] bool isBusy() const { return isBusy(handling.size()); }
    };

    /// [under the mutex]
    struct Shared {
        std::mutex mutex;
        std::vector<ShownFolder*> open;
        std::vector<ThreadHooks> hooks;
        Folder hosts;  ///< The host's newest folder while a dialog is open; empty when it could not be read.
        std::vector<Folder> unsure;  ///< Found current since the last time that no other thread's dialog was busy.

        [[nodiscard]] ThreadHooks* findHooks() {
            const auto found = std::ranges::find(hooks, GetCurrentThreadId(), &ThreadHooks::thread);
            return found == hooks.end() ? nullptr : &*found;
        }

        [[nodiscard]] bool isShown(const Folder& folder) const {
            return std::ranges::any_of(open, [&](const ShownFolder* dialog) { return dialog->shown_ == folder; });
        }

        /// A dialog on another thread that is handling a message may be moving, and shows its new folder only once it
        /// has handled it. Until then, what is found current waits.
        void noteCurrent() {
            const auto isMoving = [](const ThreadHooks& other) {
                return other.thread != GetCurrentThreadId() && other.isBusy();
            };
            if (const Folder current = Folder::getCurrent(); unsure.empty() || !(unsure.back() == current))
                unsure.push_back(current);
            if (std::ranges::none_of(hooks, isMoving)) settle();
        }

        /// The newest folder found that no dialog shows is the host's.
        void settle() {
            const auto newest =
                std::find_if(unsure.rbegin(), unsure.rend(), [&](const Folder& found) { return !isShown(found); });
            if (newest != unsure.rend()) hosts = *newest;
            unsure.clear();
        }

        /// Whom a message of the calling thread goes to. A dialog's window is the one of the first WM_INITDIALOG after
        /// it opens, until it is destroyed: a dialog may be shown once more. Within it lie its controls and, in an
        /// explorer-style dialog with a template, a child dialog. A box that it shows, such as the one that says that a
        /// typed file is missing, is a window of its own that the dialog owns.
        [[nodiscard]] Addressee findAddressee(HWND window, UINT message) {
            for (auto dialog = open.rbegin(); dialog != open.rend(); ++dialog) {
                const HWND own = (*dialog)->window_;
                if ((*dialog)->thread_ != GetCurrentThreadId()) continue;
                if (!own && message == WM_INITDIALOG) return {*dialog};
                if (own && (window == own || IsChild(own, window))) return {*dialog};
                if (own && GetWindow(GetAncestor(window, GA_ROOT), GW_OWNER) == own) return {*dialog, true};
            }
            return {};
        }
    };

    static Shared& getShared() {
        static Shared shared;
        return shared;
    }

    // [the dialog's thread] The message is there to read only for HC_ACTION. No exception may leave a hook.
    static LRESULT CALLBACK beforeMessage(int code, WPARAM sender, LPARAM message) noexcept {
        try {
            if (code == HC_ACTION) enter(*reinterpret_cast<const CWPSTRUCT*>(message));
        } catch (...) {
        }
        return CallNextHookEx(nullptr, code, sender, message);
    }

    static LRESULT CALLBACK afterMessage(int code, WPARAM sender, LPARAM message) noexcept {
        try {
            if (code == HC_ACTION) leave(*reinterpret_cast<const CWPRETSTRUCT*>(message));
        } catch (...) {
        }
        return CallNextHookEx(nullptr, code, sender, message);
    }

    // A dialog's thread is between two of the dialogs' messages as one starts that no other of their messages
    // encloses, or as it ends; and between two messages of a box, which the dialog waits on.

    static void enter(const CWPSTRUCT& sent) {
        Shared& shared = getShared();
        std::unique_lock lock(shared.mutex);
        ThreadHooks* hooks = shared.findHooks();
        if (!hooks || hooks->isAsking) return;
        const Addressee addressee = shared.findAddressee(sent.hwnd, sent.message);
        if (addressee.dialog && !addressee.isBox && !addressee.dialog->window_) addressee.dialog->window_ = sent.hwnd;
        if (addressee.dialog && (addressee.isBox || !hooks->isBusy())) {
            lock.unlock();
            noteBetweenMessages(Moment::BeforeAMessage);
            lock.lock();
        }
        shared.findHooks()->handling.push_back(addressee);
    }

    static void leave(const CWPRETSTRUCT& handled) {
        {
            Shared& shared = getShared();
            const std::scoped_lock lock(shared.mutex);
            ThreadHooks* hooks = shared.findHooks();
            // A message that came before the hooks has no start here.
            if (!hooks || hooks->isAsking || hooks->handling.empty()) return;
            const Addressee addressee = hooks->handling.back();
            ShownFolder* dialog = addressee.dialog;
            if (dialog && !addressee.isBox && handled.hwnd == dialog->window_) {
                // Only a dialog that has started and not yet ended can tell what it shows.
                if (handled.message == WM_INITDIALOG) dialog->isStarted_ = true;
                if (handled.message == WM_DESTROY) {
                    dialog->window_ = nullptr;
                    dialog->isStarted_ = dialog->isShown_ = false;
                }
            }
            // The message ends only once the dialogs have told what they show now.
            const bool isBetween = dialog && (addressee.isBox || !hooks->isBusy(hooks->handling.size() - 1));
            if (!isBetween) return hooks->handling.pop_back();
        }
        noteBetweenMessages(Moment::AfterAMessage);
    }

    enum class Moment { BeforeAMessage, AfterAMessage };

    /// [the dialog's thread, between two messages of its dialogs] Asks each of them what it shows, then reads the
    /// current directory. The thread's dialogs stay open meanwhile, since it is inside one of them.
    static void noteBetweenMessages(Moment moment) {
        Shared& shared = getShared();
        std::vector<std::pair<ShownFolder*, HWND>> asked;
        {
            const std::scoped_lock lock(shared.mutex);
            for (ShownFolder* dialog : shared.open)
                if (dialog->thread_ == GetCurrentThreadId() && dialog->canTell())
                    asked.emplace_back(dialog, dialog->window_);
            shared.findHooks()->isAsking = true;
        }
        std::vector<std::pair<ShownFolder*, Folder>> answers;
        for (const auto& [dialog, window] : asked) {
            // In characters, with the final null, or below 0 for a folder that is not in the file system.
            wchar_t path[MAX_PATH] = {};
            const auto length = SendMessageW(window, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
            if (length > 0 && length <= MAX_PATH) answers.emplace_back(dialog, Folder(toUtf8(path)));
        }
        const std::scoped_lock lock(shared.mutex);
        ThreadHooks& hooks = *shared.findHooks();
        hooks.isAsking = false;
        for (auto& [dialog, shown] : answers) dialog->shown_ = std::move(shown);
        if (moment == Moment::AfterAMessage) hooks.handling.pop_back();
        shared.noteCurrent();
    }

    /// Whether the dialog can tell what it shows: once it has started, and until it ends, which hides it. As it
    /// ends, it has let go of what it showed already, and may answer a folder that it shows no more.
    [[nodiscard]] bool canTell() {
        if (!isStarted_) return false;
        const bool isVisible = IsWindowVisible(window_);
        isShown_ = isShown_ || isVisible;
        return isVisible || !isShown_;
    }

    const DWORD thread_ = GetCurrentThreadId();
    HWND window_ = nullptr;
    bool isStarted_ = false;
    bool isShown_ = false;
    Folder shown_;  ///< The last folder of the file system that the dialog showed; empty before the first.
    std::optional<Folder> chosen_;
};

/// One showing of the common open or save dialog.
class CommonDialog {
public:
    CommonDialog(std::string_view title, std::span<const FileFilter> filters, const File& initial, const Window* owner)
        : title_(toWide(title)), filters_(toWide(FileFilter::makeFilterString(filters))),
          initialPath_(WorkingFolder::toSystemPath(initial.getPath())),
          lastFilter_(std::max(static_cast<int>(filters.size()) - 1, 0)) {
        if (initialPath_.size() < MAX_PATH) initialPath_.copy(path_, initialPath_.size());
        request_.lStructSize = sizeof request_;
        request_.hwndOwner = handleOf(owner);
        request_.lpstrFilter = filters_.c_str();
        request_.lpstrFile = path_;
        request_.nMaxFile = MAX_PATH;
        request_.lpstrInitialDir = initialPath_.c_str();
        request_.lpstrTitle = title_.c_str();
    }

    CommonDialog(const CommonDialog&) = delete;
    CommonDialog& operator=(const CommonDialog&) = delete;

    bool showOpen(int filter) { return show(&CommonDialogFunctions::openFile, filter, OFN_FILEMUSTEXIST); }
    bool showSave(int filter) { return show(&CommonDialogFunctions::saveFile, filter, 0); }

    [[nodiscard]] std::string getPath() const { return toUtf8(path_); }
    [[nodiscard]] int getFilter() const { return limit(static_cast<int>(request_.nFilterIndex) - 1); }

private:
    [[nodiscard]] int limit(int filter) const { return std::clamp(filter, 0, lastFilter_); }

    bool show(bool (CommonDialogFunctions::*run)(OPENFILENAMEW*) const, int filter, DWORD flags) {
        const CommonDialogFunctions& functions = CommonDialogFunctions::get();
        request_.nFilterIndex = static_cast<DWORD>(limit(filter) + 1);
        // Windows shows the explorer's style, which can be resized and has a list of places, to every request without
        // a hook or a template; Wine only to one that asks for it, and the small dialog of old to the others.
        request_.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | flags;
        ShownFolder shown;
        bool isChosen = (functions.*run)(&request_);
        if (!isChosen && functions.getExtendedError() == FNERR_INVALIDFILENAME) {
            // Windows shows nothing at all when the suggestion, such as a preset's name, is no valid file name.
            path_[0] = L'\0';
            isChosen = (functions.*run)(&request_);
        }
        if (isChosen) shown.choose(File(getPath()).getFolder());
        return isChosen;
    }

    std::wstring title_;
    std::wstring filters_;
    std::wstring initialPath_;
    int lastFilter_;
    wchar_t path_[MAX_PATH] = {};
    OPENFILENAMEW request_{};
};

/// COM for the length of a scope, without unbalancing a host that has chosen another threading model.
class ComScope {
public:
    ComScope() = default;
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (initialized_) CoUninitialize();
    }

private:
    bool initialized_ = SUCCEEDED(CoInitialize(nullptr));
};

void addMissingExtension(File& file, const FileFilter& filter) {
    const auto& extension = filter.getExtensions().front();
    if (file.getExtension().empty() && extension != "*") file.setExtension(extension);
}

bool userDeclinesOverwrite(const std::string& path, const Window* owner) {
    return System::userDeclinesOkCancel("'" + path + "' already exists.  Overwrite?", owner);
}

}  // namespace

File::Choice File::browseForOpen(std::string_view /*prompt*/, std::string_view title,
                                 const std::vector<FileFilter>& filters, const File& initial, const Window* owner) {
    const auto preferences = Mission::getUserPreferences().openChild("Preferences", Preferences::Mode::ReadCreate);

    CommonDialog dialog(title, filters, initial, owner);
    if (!dialog.showOpen(preferences ? preferences->getInt(Key::ImportFilterIndex).value_or(0) : 0)) {
        logLine(LogLevel::Error, "GetOpenFileName() returned %lu", CommonDialogFunctions::get().getExtendedError());
        return {};
    }
    setPath(dialog.getPath());
    if (preferences) preferences->setInt(Key::ImportFilterIndex, dialog.getFilter());
    return {.filter = dialog.getFilter(), .chosen = true};
}

File::Choice File::browseForSave(std::string_view /*prompt*/, std::string_view title,
                                 const std::vector<FileFilter>& filters, const File& initial, Overwrite overwrite,
                                 const Window* owner) {
    static std::atomic<int> rememberedFilter = 0;

    CommonDialog dialog(title, filters, initial, owner);
    if (!dialog.showSave(rememberedFilter)) return {};
    const int filter = dialog.getFilter();
    rememberedFilter = filter;

    File chosen(dialog.getPath());
    if (!filters.empty()) addMissingExtension(chosen, filters[filter]);
    if (overwrite == Overwrite::Ask && chosen.exists() && userDeclinesOverwrite(dialog.getPath(), owner))
        return {.filter = static_cast<int>(filters.size()), .chosen = false};

    setPath(chosen.getPath());
    return {.filter = filter, .chosen = true};
}

bool Folder::browse(std::string_view title, const Window* owner) {
    const ComScope com;
    const auto wideTitle = toWide(title);
    wchar_t displayName[MAX_PATH] = {};

    BROWSEINFOW request{};
    request.hwndOwner = handleOf(owner);
    request.pszDisplayName = displayName;
    request.lpszTitle = wideTitle.c_str();
    request.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    const std::unique_ptr<ITEMIDLIST, decltype(&CoTaskMemFree)> item(SHBrowseForFolderW(&request), CoTaskMemFree);
    if (!item) return false;

    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(item.get(), path)) setPath(toUtf8(path));
    return true;
}

}  // namespace velk
