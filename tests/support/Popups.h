#pragma once

#include "core/Win32Types.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct HHOOK__;

namespace velk::test {

/// Plays the user for the real popup menus and in-place edit boxes of the calling thread, from whichever DLL. It
/// records each and gives it the next queued answer; without one it dismisses it. Queue the answer, then click.
class Popups {
public:
    /// What an edit box showed.
    struct EditBox {
        std::string prefix;
        std::string text;
        std::string postfix;

        bool operator==(const EditBox&) const = default;
    };

    Popups();
    Popups(const Popups&) = delete;
    Popups& operator=(const Popups&) = delete;
    ~Popups();

    /// Picks an entry by its labels, as in "Knob Mode > Circular". The test fails when the menu has no such entry.
    void choose(std::string path) { choices_.push_back(std::move(path)); }
    /// Replaces the text and presses Enter.
    void enter(std::string text);
    /// Gets the edit field, and must queue something that ends the input.
    void answerEditBox(std::function<void(HWND)> action) { edits_.push_back(std::move(action)); }

    /// The last menu, depth first: "Knob Mode", "Knob Mode > Linear [x]" when checked, "Forget [disabled]", and "-" for
    /// a separator.
    [[nodiscard]] const std::vector<std::string>& getMenu() const { return menu_; }
    [[nodiscard]] int getMenuCount() const { return menuCount_; }
    [[nodiscard]] const EditBox& getEditBox() const { return editBox_; }

private:
    struct Hook;

    void onMenu(HWND owner, HMENU menu);
    void onEditBox(HWND field);

    Popups* outer_;
    HHOOK__* hook_;
    bool menuStarting_ = false;
    std::deque<std::string> choices_;
    std::deque<std::function<void(HWND)>> edits_;
    std::vector<std::string> menu_;
    int menuCount_ = 0;
    EditBox editBox_;
};

/// A menu's entries in the form of `Popups::getMenu`.
[[nodiscard]] std::vector<std::string> listMenu(HMENU menu);

}  // namespace velk::test
