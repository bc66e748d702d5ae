#include "gui/PopupMenu.h"

#include "core/Text.h"
#include "gui/Window.h"

#include <windows.h>

#include <algorithm>

namespace velk {
namespace {

constexpr int kFirstId = 1000;
constexpr int kRowHeight = 17;

/// A single ampersand would vanish and underline the next character.
std::wstring toMenuText(std::string_view label) {
    return toWide(replaceAll(label, "&", "&&"));
}

MENUITEMINFOW describeState(MenuFlags flags) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_FTYPE;
    info.fType = MFT_RADIOCHECK;
    if (flags.has(MenuFlag::Checked)) info.fState |= MFS_CHECKED;
    if (flags.has({MenuFlag::Disabled, MenuFlag::Grayed})) info.fState |= MFS_DISABLED;
    return info;
}

/// `text` must outlive the description.
MENUITEMINFOW describeEntry(std::wstring& text, MenuFlags flags, int id, HMENU submenu) {
    MENUITEMINFOW info = describeState(flags);
    info.fMask |= MIIM_STRING | MIIM_ID | MIIM_SUBMENU;
    info.dwTypeData = text.data();
    info.wID = static_cast<UINT>(id);
    info.hSubMenu = submenu;
    return info;
}

bool appendEntry(HMENU menu, const PopupMenu::Item& item, int id, HMENU submenu) {
    std::wstring text = toMenuText(item.label);
    const MENUITEMINFOW info = describeEntry(text, item.flags, id, submenu);
    return InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
}

auto isCommand(const Control* owner, int code) {
    return [=](const PopupMenu::Item& item) { return item.owner == owner && item.code == code; };
}

auto hasId(int id) {
    return [=](const PopupMenu::Item& item) { return item.id == id; };
}

}  // namespace

PopupMenu::PopupMenu(int id) : id_(id), handle_(CreatePopupMenu()) {}

PopupMenu::~PopupMenu() {
    // Destroying a menu destroys the submenus still in it, and those have owners of their own.
    while (GetMenuItemCount(handle_) > 0) RemoveMenu(handle_, 0, MF_BYPOSITION);
    DestroyMenu(handle_);
}

void PopupMenu::addItem(Item item) {
    item.id = allocateId();
    appendEntry(handle_, item, item.id, nullptr);
    items_.push_back(std::move(item));
}

PopupMenu* PopupMenu::addSubmenu(const Item& item) {
    PopupMenu& submenu = *submenus_.emplace_back(std::make_unique<PopupMenu>(allocateId()));
    submenu.parent_ = this;
    return appendEntry(handle_, item, submenu.id_, submenu.handle_) ? &submenu : nullptr;
}

void PopupMenu::addSeparator() {
    if (!items_.empty() || !submenus_.empty()) AppendMenuW(handle_, MF_SEPARATOR, 0, nullptr);
}

template <class Predicate> PopupMenu::Item* PopupMenu::findOwnItem(Predicate matches) {
    const auto item = std::ranges::find_if(items_, matches);
    return item != items_.end() ? &*item : nullptr;
}

template <class Predicate> PopupMenu* PopupMenu::findMenu(Predicate matches) {
    if (matches(*this)) return this;
    for (const auto& submenu : submenus_)
        if (PopupMenu* found = submenu->findMenu(matches)) return found;
    return nullptr;
}

PopupMenu::Item* PopupMenu::getItem(int index) {
    return index >= 0 && index < std::ssize(items_) ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

PopupMenu::Item* PopupMenu::findItem(const Control* owner, int code) {
    PopupMenu* menu = findMenuOf(owner, code);
    return menu ? menu->findOwnItem(isCommand(owner, code)) : nullptr;
}

PopupMenu* PopupMenu::findMenuOf(const Control* owner, int code) {
    return findMenu([=](PopupMenu& menu) { return menu.findOwnItem(isCommand(owner, code)) != nullptr; });
}

PopupMenu::Item* PopupMenu::findById(int id) {
    PopupMenu* menu = findMenu([id](PopupMenu& candidate) { return candidate.findOwnItem(hasId(id)) != nullptr; });
    return menu ? menu->findOwnItem(hasId(id)) : nullptr;
}

PopupMenu* PopupMenu::findMenuById(int id) {
    return findMenu([id](PopupMenu& menu) { return menu.id_ == id || menu.findOwnItem(hasId(id)) != nullptr; });
}

void PopupMenu::setItemFlags(Item& item, MenuFlags flags) {
    item.flags.set(flags);
    showFlags(item);
}

void PopupMenu::clearItemFlags(Item& item, MenuFlags flags) {
    item.flags.clear(flags);
    showFlags(item);
}

void PopupMenu::clearChecks(MenuFlags flags) {
    for (Item& item : items_) clearItemFlags(item, flags);
}

void PopupMenu::selectItem(const Control* owner, int code) {
    PopupMenu* menu = findMenuOf(owner, code);
    if (!menu) return;
    menu->clearChecks();
    menu->setItemFlags(*menu->findItem(owner, code), MenuFlag::Checked);
}

void PopupMenu::renameSubmenu(std::string_view label, MenuFlags flags) {
    if (!parent_) return;
    std::wstring text = toMenuText(label);
    MENUITEMINFOW info = describeEntry(text, flags, id_, handle_);
    info.fMask &= ~static_cast<UINT>(MIIM_SUBMENU);
    for (int position = 0; position < GetMenuItemCount(parent_->handle_); ++position)
        if (GetSubMenu(parent_->handle_, position) == handle_)
            SetMenuItemInfoW(parent_->handle_, static_cast<UINT>(position), TRUE, &info);
}

const PopupMenu::Item* PopupMenu::track(Window* window, Point point, int row, bool autoCheck) {
    if (!window || GetMenuItemCount(handle_) <= 0) return nullptr;
    const Point corner =
        window->getClientScreenRect().getTopLeft() + point - Point(0, row * kRowHeight + kRowHeight / 2);
    // The desktop starts at zero unless a second monitor lies above or to the left of the first.
    const int id =
        TrackPopupMenu(handle_, TPM_RETURNCMD, std::max(corner.x, GetSystemMetrics(SM_XVIRTUALSCREEN)),
                       std::max(corner.y, GetSystemMetrics(SM_YVIRTUALSCREEN)), 0, window->getHandle(), nullptr);
    Item* chosen = findById(id);
    if (chosen && autoCheck && chosen->flags.has(MenuFlag::Checkable)) {
        PopupMenu& menu = *findMenuById(id);
        if (!getRoot().allowMultipleChecks_) menu.clearChecks();
        menu.setItemFlags(*chosen, MenuFlag::Checked);
    }
    return chosen;
}

PopupMenu& PopupMenu::getRoot() {
    return parent_ ? parent_->getRoot() : *this;
}

int PopupMenu::allocateId() {
    return kFirstId + getRoot().nextId_++;
}

void PopupMenu::showFlags(const Item& item) {
    const MENUITEMINFOW info = describeState(item.flags);
    SetMenuItemInfoW(handle_, static_cast<UINT>(item.id), FALSE, &info);
}

}  // namespace velk
