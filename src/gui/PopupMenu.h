#pragma once

#include "core/Flags.h"
#include "core/Point.h"
#include "core/Win32Types.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class Control;
class Window;

enum class MenuFlag {
    Checked = 1,
    Disabled = 2,
    Grayed = 4,
    Checkable = 0x100,  ///< Becomes checked when it is chosen.
};
using MenuFlags = Flags<MenuFlag>;

/// The flags of an entry that shows a setting.
constexpr MenuFlags checkedIf(bool checked) {
    return checked ? MenuFlag::Checked : MenuFlag::Checkable;
}

/// A tree of system popup menus whose entries remember the control and the command they stand for. It is built for
/// one showing; the controls must outlive it. [editor thread]
class PopupMenu {
public:
    struct Item {
        Control* owner = nullptr;
        int code = 0;  ///< Means something to the owner alone.
        std::string label{};
        MenuFlags flags{};
        int id = 0;  ///< The system's command identifier, given by `addItem`.
    };

    explicit PopupMenu(int id = 0);
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    ~PopupMenu();

    void addItem(Item item);
    /// Null when the system refuses it.
    PopupMenu* addSubmenu(const Item& item);
    /// Does nothing while the menu is empty.
    void addSeparator();

    /// Counts this menu's own entries, without separators and submenus; null past the end.
    [[nodiscard]] Item* getItem(int index);
    // The searches take in the submenus.
    [[nodiscard]] Item* findItem(const Control* owner, int code);
    [[nodiscard]] PopupMenu* findMenuOf(const Control* owner, int code);
    [[nodiscard]] Item* findById(int id);
    /// The menu that has this identifier or holds the entry that has it.
    [[nodiscard]] PopupMenu* findMenuById(int id);

    void setItemFlags(Item& item, MenuFlags flags);
    void clearItemFlags(Item& item, MenuFlags flags);
    /// Clears the flags on every entry of this menu.
    void clearChecks(MenuFlags flags = MenuFlag::Checked);
    /// Makes that entry the only checked one of its menu.
    void selectItem(const Control* owner, int code);
    /// Changes the entry that leads to this menu.
    void renameSubmenu(std::string_view label, MenuFlags flags = {});
    /// On the root menu: choosing an entry leaves its neighbours checked.
    void setAllowMultipleChecks(bool allow) { allowMultipleChecks_ = allow; }

    [[nodiscard]] PopupMenu* getParent() const { return parent_; }
    [[nodiscard]] HMENU getHandle() const { return handle_; }

    /// Shows the menu with its entry number `row` under `point` (window coordinates) and returns when it closes: with
    /// the chosen entry, or null.
    const Item* track(Window* window, Point point, int row = 0, bool autoCheck = true);

private:
    PopupMenu& getRoot();
    int allocateId();
    void showFlags(const Item& item);
    template <class Predicate> Item* findOwnItem(Predicate matches);
    template <class Predicate> PopupMenu* findMenu(Predicate matches);

    int nextId_ = 8;
    int id_;
    HMENU handle_;
    PopupMenu* parent_ = nullptr;
    bool allowMultipleChecks_ = false;
    std::deque<Item> items_;  ///< A deque, so that entries stay where they are while others are added.
    std::vector<std::unique_ptr<PopupMenu>> submenus_;
};

}  // namespace velk
