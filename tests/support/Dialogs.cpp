#include "support/Dialogs.h"

#include "core/Text.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <utility>
#include <windows.h>

#include <commctrl.h>

#include <dlgs.h>

namespace velk::test {
namespace {

constexpr auto kDialogClass = L"#32770";
constexpr auto kListClass = L"SysListView32";
constexpr auto kHandledMark = L"velk.handled";
constexpr int kMessageTextId = 0xFFFF;
constexpr DWORD kPollMilliseconds = 15;

std::mutex innermostMutex;
Dialogs* innermost = nullptr;

std::string getText(HWND window) {
    std::array<wchar_t, 4096> text{};
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return toUtf8(text.data());
}

/// As the user does, with a click on the button, which tells the dialog; or with Escape, where there is no button to
/// cancel. Posted, since the dialog may show a box meanwhile.
void pressButton(HWND dialog, int id) {
    if (const HWND button = GetDlgItem(dialog, id)) {
        PostMessageW(button, BM_CLICK, 0, 0);
    } else if (id == IDCANCEL) {
        PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    }
}

/// Into the box of the file's name, which is a combo box or a plain edit box, depending on the dialog's style.
void typeName(HWND dialog, const std::string& name) {
    for (const int id : {cmb13, edt1}) SetDlgItemTextW(dialog, id, toWide(name).c_str());
}

void dismiss(HWND dialog) {
    for (const int id : {IDCANCEL, IDNO, IDOK})
        if (IsWindowVisible(GetDlgItem(dialog, id))) return pressButton(dialog, id);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
}

HWND findNewDialog() {
    HWND dialog = nullptr;
    while ((dialog = FindWindowExW(nullptr, dialog, kDialogClass, nullptr))) {
        DWORD process = 0;
        GetWindowThreadProcessId(dialog, &process);
        // In this order: a dialog that is closing is hidden first, and loses its mark afterwards.
        if (process == GetCurrentProcessId() && !GetPropW(dialog, kHandledMark) && IsWindowVisible(dialog)) break;
    }
    return dialog;
}

}  // namespace

/// One thread for the process. It polls, because a hook would have to be set on each thread that shows a box.
class Dialogs::Watcher {
public:
    ~Watcher() {
        quit_ = true;
        thread_.join();
    }

    static inline std::unique_ptr<Watcher> instance;

private:
    void run() {
        for (; !quit_; Sleep(kPollMilliseconds)) {
            const HWND dialog = findNewDialog();
            if (!dialog) continue;
            SetPropW(dialog, kHandledMark, dialog);
            const std::scoped_lock lock(innermostMutex);
            if (innermost) innermost->handle(dialog);
        }
    }

    std::atomic<bool> quit_ = false;
    std::thread thread_{[this] { run(); }};
};

Dialogs::Dialogs() {
    const std::scoped_lock lock(innermostMutex);
    outer_ = std::exchange(innermost, this);
    if (outer_) return;
    // Under Wine, a thread's first call of the window system, the watcher's, can deadlock against this thread's load
    // of the common dialogs, unless this thread has called it before.
    GetDesktopWindow();
    Watcher::instance = std::make_unique<Watcher>();
}

Dialogs::~Dialogs() {
    {
        const std::scoped_lock lock(innermostMutex);
        innermost = outer_;
    }
    if (!outer_) Watcher::instance.reset();
}

void Dialogs::press(Button button) {
    answer([button](HWND dialog) { pressButton(dialog, static_cast<int>(button)); });
}

void Dialogs::chooseFile(const std::string& path, std::function<void()> meanwhile) {
    answer([path, meanwhile = std::move(meanwhile)](HWND dialog) {
        if (meanwhile) meanwhile();
        accept(dialog, path);
    });
}

void Dialogs::showFolder(HWND dialog, const std::string& folder) {
    typeName(dialog, folder);
    // Sent, so that the dialog has shown the folder when it returns.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void Dialogs::goUp(HWND dialog) {
    const HWND files = FindWindowExW(GetDlgItem(dialog, lst2), nullptr, kListClass, nullptr);
    SendMessageW(files, WM_KEYDOWN, VK_BACK, 0);
}

void Dialogs::goToPlace(HWND dialog, int place) {
    const HWND places = GetDlgItem(dialog, ctl1);
    RECT button{};
    SendMessageW(places, TB_GETITEMRECT, place, reinterpret_cast<LPARAM>(&button));
    const LPARAM middle = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    SendMessageW(places, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageW(places, WM_LBUTTONUP, 0, middle);
}

void Dialogs::accept(HWND dialog, const std::string& path) {
    typeName(dialog, path);
    pressButton(dialog, IDOK);
}

void Dialogs::cancel(HWND dialog) {
    pressButton(dialog, IDCANCEL);
}

void Dialogs::answer(std::function<void(HWND)> action) {
    const std::scoped_lock lock(mutex_);
    answers_.push_back(std::move(action));
}

std::vector<Dialogs::Shown> Dialogs::getShown() const {
    const std::scoped_lock lock(mutex_);
    return shown_;
}

std::vector<std::string> Dialogs::getTexts() const {
    std::vector<std::string> texts;
    for (const Shown& shown : getShown()) texts.push_back(shown.text);
    return texts;
}

void Dialogs::handle(HWND dialog) {
    const Shown shown{getText(dialog), getText(GetDlgItem(dialog, kMessageTextId))};
    if (!outer_) std::printf("unexpected dialog \"%s\": %s\n", shown.caption.c_str(), shown.text.c_str());

    std::function<void(HWND)> action = dismiss;
    {
        const std::scoped_lock lock(mutex_);
        shown_.push_back(shown);
        if (!answers_.empty()) {
            action = std::move(answers_.front());
            answers_.pop_front();
        }
    }
    action(dialog);
}

}  // namespace velk::test
