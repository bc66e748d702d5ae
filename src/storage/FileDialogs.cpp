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
#include <commctrl.h>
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

/// Notes the folders that a file dialog makes current as it shows them, which it does as it starts and while it handles
/// what a control sends it: a click on a folder, a choice of the list of places, the OK button, a key that becomes one
/// of those. A directory that the host sets on another thread meanwhile is not noted, unless it comes just then, and
/// becomes the one to put back when the user next moves. The dialog's thread is the host's, whose other windows, such
/// as a tool window that stays enabled while the dialog is modal, move the host's directory for the host.
class ShownFolders {
public:
    explicit ShownFolders(CurrentFolder& borrow) : borrow_(borrow) {
        {
            const std::scoped_lock lock(getMutex());
            getWatching().push_back(this);
        }
        before_ = SetWindowsHookExW(WH_CALLWNDPROC, &beforeMessage, nullptr, thread_);
        after_ = SetWindowsHookExW(WH_CALLWNDPROCRET, &afterMessage, nullptr, thread_);
    }

    ~ShownFolders() {
        if (before_) UnhookWindowsHookEx(before_);
        if (after_) UnhookWindowsHookEx(after_);
        const std::scoped_lock lock(getMutex());
        std::erase(getWatching(), this);
    }

    ShownFolders(const ShownFolders&) = delete;
    ShownFolders& operator=(const ShownFolders&) = delete;

private:
    static std::mutex& getMutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<ShownFolders*>& getWatching() {
        static std::vector<ShownFolders*> watching;
        return watching;
    }

    /// The innermost of the calling thread's, whose dialog is the one that has the messages.
    static ShownFolders* find() {
        const std::scoped_lock lock(getMutex());
        const auto& watching = getWatching();
        const auto found = std::find_if(watching.rbegin(), watching.rend(), [](const ShownFolders* shown) {
            return shown->thread_ == GetCurrentThreadId();
        });
        return found == watching.rend() ? nullptr : *found;
    }

    /// What the user does to go to another folder: the OK button, a tool or a place (all clicked buttons), the list of
    /// folders above, and in the list of files a double click, Enter or Backspace. Painting, asking for an item's text
    /// and the like come at any time, and never move.
    static bool canShowAFolder(UINT message, WPARAM parameter, LPARAM data) {
        if (message == WM_INITDIALOG) return true;
        if (message == WM_COMMAND) {
            const auto notification = HIWORD(parameter);
            return notification == BN_CLICKED || notification == CBN_SELCHANGE || notification == CBN_SELENDOK;
        }
        if (message != WM_NOTIFY) return false;
        const auto notification = reinterpret_cast<const NMHDR*>(data)->code;
        return notification == NM_DBLCLK || notification == NM_RETURN || notification == LVN_ITEMACTIVATE ||
               notification == LVN_KEYDOWN;
    }
    template <class Message> static bool canShowAFolder(const Message& sent) {
        return canShowAFolder(sent.message, sent.wParam, sent.lParam);
    }

    // [the dialog's thread] The message is there to read only for HC_ACTION. No exception may leave a hook.
    static LRESULT CALLBACK beforeMessage(int code, WPARAM sender, LPARAM message) noexcept {
        try {
            if (code == HC_ACTION)
                if (const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(message);
                    canShowAFolder(sent) || sent.message == WM_NCDESTROY)
                    if (auto* shown = find()) shown->noteSent(sent);
        } catch (...) {
        }
        return CallNextHookEx(nullptr, code, sender, message);
    }

    static LRESULT CALLBACK afterMessage(int code, WPARAM sender, LPARAM message) noexcept {
        try {
            if (code == HC_ACTION && canShowAFolder(*reinterpret_cast<const CWPRETSTRUCT*>(message)))
                if (auto* shown = find()) shown->noteHandled();
        } catch (...) {
        }
        return CallNextHookEx(nullptr, code, sender, message);
    }

    /// Whether the message goes to the dialog or to a window within it, such as a control or the child dialog of an
    /// explorer-style dialog with a template. The dialog is the window of the first WM_INITDIALOG after the hooks are
    /// set, until it is destroyed: a dialog may be shown once more.
    bool isTheDialogs(const CWPSTRUCT& sent) {
        if (!dialog_ && sent.message == WM_INITDIALOG) dialog_ = sent.hwnd;
        return dialog_ && (sent.hwnd == dialog_ || IsChild(dialog_, sent.hwnd));
    }

    /// A message that may show a folder is about to be handled; or a window is gone.
    void noteSent(const CWPSTRUCT& sent) {
        if (sent.message == WM_NCDESTROY) {
            if (sent.hwnd == dialog_) dialog_ = nullptr;
            return;
        }
        if (!isTheDialogs(sent)) {
            entered_.emplace_back();
            return;
        }
        if (!isHandlingAMove()) borrow_.renew();
        entered_.emplace_back(Folder::getCurrent());
    }

    /// Whether the dialog is handling one of the user's moves already. One move may send more such messages, and a
    /// folder that the move made current is the dialog's before the move ends. At the start of a move, a current
    /// folder that the dialog did not make current is the host's newest, and the one to put back.
    [[nodiscard]] bool isHandlingAMove() const {
        return std::ranges::any_of(entered_, [](const std::optional<Folder>& found) { return found.has_value(); });
    }

    /// A message that may show a folder has been handled: a directory that it made current is the dialog's.
    void noteHandled() {
        if (entered_.empty()) return;  // It came before the hooks were set.
        const auto found = std::move(entered_.back());
        entered_.pop_back();
        if (auto current = Folder::getCurrent(); found && !(current == *found)) borrow_.adopt(current);
    }

    CurrentFolder& borrow_;
    const DWORD thread_ = GetCurrentThreadId();
    HWND dialog_ = nullptr;
    /// The current directory as each message that is being handled found it; none for a message to another window.
    std::vector<std::optional<Folder>> entered_;
    HHOOK before_ = nullptr;
    HHOOK after_ = nullptr;
};

/// One showing of the common open or save dialog.
class CommonDialog {
public:
    CommonDialog(std::string_view title, std::span<const FileFilter> filters, const File& initial, const Window* owner)
        : title_(toWide(title)), filters_(toWide(FileFilter::makeFilterString(filters))),
          initialPath_(toWide(initial.getPath())), initialFolder_(initial.getFolder()),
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
        // The dialog makes current the folders that it shows, the first one and the chosen file's among them.
        // OFN_NOCHANGEDIR would put back the directory that the dialog found, over one that the host set meanwhile,
        // and Windows ignores it when opening.
        CurrentFolder keptForTheHost;
        keptForTheHost.adopt(initialFolder_);
        const ShownFolders shown(keptForTheHost);
        bool isChosen = (functions.*run)(&request_);
        if (!isChosen && functions.getExtendedError() == FNERR_INVALIDFILENAME) {
            // Windows shows nothing at all when the suggestion, such as a preset's name, is no valid file name.
            path_[0] = L'\0';
            isChosen = (functions.*run)(&request_);
        }
        if (isChosen) keptForTheHost.adopt(File(getPath()).getFolder());
        return isChosen;
    }

    std::wstring title_;
    std::wstring filters_;
    std::wstring initialPath_;
    Folder initialFolder_;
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
