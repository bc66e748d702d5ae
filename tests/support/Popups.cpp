/*
 * Answers popup menus and edit boxes from a hook that sees messages sent to windows of the thread.
 * When one opens, the hook hands it to the current Popups, which records its content, takes the
 * next queued answer and posts or types the keys for it. Menu entries are chosen by keyboard, so
 * each listed entry carries the keys that lead to it.
 */
#include "support/Popups.h"

#include "core/Text.h"
#include "host/ScriptedUser.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <optional>
#include <utility>

namespace velk::test {
namespace {

constexpr int kPrefixId = 102;
constexpr int kPostfixId = 103;

Popups* current = nullptr;

struct MenuEntry {
    std::string path;
    // Kept apart from the path, so that a choice need not mention a check mark.
    std::string marks;
    std::vector<WPARAM> keys;  ///< Those that lead to it from a menu that has just opened.
};

void collectEntries(HMENU menu, const std::string& parentPath, std::vector<WPARAM> keys,
                    std::vector<MenuEntry>& entries) {
    // Home selects the first entry, and each further one takes one Down more. Separators add none,
    // as Down skips them: in "A", separator, "B", the keys for "B" are Home, Down.
    keys.push_back(VK_HOME);
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        std::array<wchar_t, 256> label{};
        MENUITEMINFOW info{.cbSize = sizeof info,
                           .fMask = MIIM_STRING | MIIM_STATE | MIIM_FTYPE | MIIM_SUBMENU,
                           .dwTypeData = label.data(),
                           .cch = label.size()};
        GetMenuItemInfoW(menu, position, TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            entries.push_back({parentPath + '-'});
            continue;
        }
        // A doubled ampersand shows as one in a menu. A single one, which marks an access key,
        // stays in the path.
        const std::string path = parentPath + replaceAll(toUtf8(label.data()), "&&", "&");
        std::string marks = info.fState & MFS_CHECKED ? " [x]" : "";
        if (info.fState & MFS_DISABLED) marks += " [disabled]";
        entries.push_back({path, marks, keys});
        if (info.hSubMenu) {
            // A copy, since the entries after this one are reached without going into the submenu.
            std::vector<WPARAM> inward = keys;
            inward.push_back(VK_RIGHT);
            collectEntries(info.hSubMenu, path + " > ", inward, entries);
        }
        keys.push_back(VK_DOWN);
    }
}

std::vector<MenuEntry> getEntries(HMENU menu) {
    std::vector<MenuEntry> entries;
    collectEntries(menu, {}, {}, entries);
    return entries;
}

std::optional<std::vector<WPARAM>> findKeys(HMENU menu, std::string_view path) {
    // A disabled entry counts as not found, so choosing it fails the test.
    for (const MenuEntry& entry : getEntries(menu))
        if (trim(entry.path) == trim(path) && !entry.marks.ends_with("[disabled]")) return entry.keys;
    return std::nullopt;
}

std::string getText(HWND window) {
    std::array<wchar_t, 512> text{};
    GetWindowTextW(window, text.data(), text.size());
    return toUtf8(text.data());
}

bool isEditBoxField(HWND window) {
    std::array<wchar_t, 64> name{};
    GetClassNameW(GetParent(window), name.data(), name.size());
    // The labels beside the field have the ids 102 and 103, so a lower id tells the field from
    // them.
    return std::wstring_view(name.data()).ends_with(L"PopupEditBox") && GetDlgCtrlID(window) < kPrefixId;
}

}  // namespace

/// The answers are queued before the modal loop starts, so nothing that happens on the desktop gets in between.
struct Popups::Hook {
    static LRESULT CALLBACK onSentMessage(int code, WPARAM wParam, LPARAM lParam) {
        const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (sent.message == WM_ENTERMENULOOP) current->menuStarting_ = true;
        // The flag is used up by the first popup of a menu loop. Submenus that the posted keys
        // open later in that loop are thus neither recorded nor answered as menus of their own.
        if (sent.message == WM_INITMENUPOPUP && std::exchange(current->menuStarting_, false))
            current->onMenu(sent.hwnd, reinterpret_cast<HMENU>(sent.wParam));
        if (sent.message == WM_SETFOCUS && isEditBoxField(sent.hwnd)) current->onEditBox(sent.hwnd);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

// Instances nest: the newest gets the events, while only the outermost installs the hook. They
// must end in reverse order, because each destructor makes its outer one current again.
Popups::Popups()
    : outer_(std::exchange(current, this)),
      hook_(outer_ ? nullptr : SetWindowsHookExW(WH_CALLWNDPROC, Hook::onSentMessage, nullptr, GetCurrentThreadId())) {}

Popups::~Popups() {
    if (hook_) UnhookWindowsHookEx(hook_);
    current = outer_;
}

void Popups::enter(std::string text) {
    // For "3" the field gets Backspace, 3, Enter. Backspace removes the whole old text only while
    // all of it is selected.
    answerEditBox([text = std::move(text)](HWND field) { host::ScriptedUser::type(field, '\b' + text + '\r'); });
}

void Popups::onMenu(HWND owner, HMENU menu) {
    menu_ = listMenu(menu);
    ++menuCount_;
    std::optional<std::vector<WPARAM>> keys;
    if (!choices_.empty()) {
        keys = findKeys(menu, choices_.front());
        EXPECT_TRUE(keys) << "cannot choose \"" << choices_.front() << "\" from " << testing::PrintToString(menu_);
        choices_.pop_front();
    }
    if (!keys) {
        // Also reached when the choice was not found, so that a failed test does not hang in an
        // open menu.
        PostMessageW(owner, WM_KEYDOWN, VK_ESCAPE, 0);
        return;
    }
    for (const WPARAM key : *keys) PostMessageW(owner, WM_KEYDOWN, key, 0);
    host::ScriptedUser::type(owner, "\r");
}

void Popups::onEditBox(HWND field) {
    const HWND box = GetParent(field);
    editBox_ = {getText(GetDlgItem(box, kPrefixId)), getText(field), getText(GetDlgItem(box, kPostfixId))};
    if (edits_.empty()) return host::ScriptedUser::type(field, "\x1b");
    const auto action = std::move(edits_.front());
    // Removed before it runs, so an edit box that opens during the action gets the next answer.
    edits_.pop_front();
    action(field);
}

std::vector<std::string> listMenu(HMENU menu) {
    std::vector<std::string> lines;
    for (const MenuEntry& entry : getEntries(menu)) lines.push_back(entry.path + entry.marks);
    return lines;
}

}  // namespace velk::test
