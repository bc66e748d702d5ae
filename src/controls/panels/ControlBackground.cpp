/*
 * Adds editor-wide choices to the context menu of a bitmap and carries them out. buildContextMenu
 * offers the tooltip switch and the skins, and the chosen command comes back through receive to
 * onCommand. Both sides share skinIds_, which turns a skin's command number back into its id.
 */
#include "controls/panels/ControlBackground.h"

#include "controls/base/Troubleshooting.h"
#include "gui/Editor.h"
#include "gui/PopupMenu.h"
#include "storage/Resources.h"

namespace velk {
namespace {

constexpr int kShowTooltips = 1002;
constexpr int kFirstTroubleshooting = 1004;  ///< Those of the maker's logo, which this menu does not offer.
constexpr int kSkins = 1007;
constexpr int kFirstSkin = 1100;

}  // namespace

ControlBackground::ControlBackground(Editor* editor) : ControlBitmap(editor) {
    clearFlags(ControlFlag::AcceptsDrops);
}

std::unique_ptr<Control> ControlBackground::clone() const {
    return std::make_unique<ControlBackground>(*this);
}

void ControlBackground::buildContextMenu(PopupMenu& menu, Point point) {
    ControlBitmap::buildContextMenu(menu, point);
    if (const Editor* editor = getEditor()) {
        menu.addSeparator();
        menu.addItem({this, kShowTooltips, "Show tooltips", checkedIf(editor->getShowTooltips())});
    }
    addSkins(menu);
}

void ControlBackground::addSkins(PopupMenu& menu) {
    const std::vector<Skin> skins = getResources()->loadSkins();
    // With fewer than two skins there is nothing to choose, so the submenu is left out.
    if (skins.size() < 2) return;
    menu.addSeparator();
    PopupMenu* submenu = menu.addSubmenu({this, kSkins, "Skins"});
    if (!submenu) return;

    skinIds_.clear();
    for (const Skin& skin : skins) {
        // The command is the first skin's number plus the position in skinIds_, so it must be
        // worked out before the id is added. The third skin gets 1102 and is found again at index
        // 2.
        const int command = kFirstSkin + static_cast<int>(skinIds_.size());
        skinIds_.push_back(skin.getId());
        submenu->addItem({this, command, skin.getName(), checkedIf(skin.getId() == getResources()->getSkinName())});
        if (command == kFirstSkin) submenu->addSeparator();
    }
}

bool ControlBackground::receive(const Message& message) {
    return (message.is(ControlCode::MenuCommand) && onCommand(message.data.asInt())) || ControlBitmap::receive(message);
}

bool ControlBackground::onCommand(int command) {
    if (Editor* editor = getEditor(); editor && command == kShowTooltips) {
        editor->setShowTooltips(!editor->getShowTooltips());
        return true;
    }
    if (troubleshoot(command, kFirstTroubleshooting)) return true;
    // Guards the index below: with three skins, 1100 to 1102 pass and 1103 is left to the base
    // class.
    if (command < kFirstSkin || command - kFirstSkin >= std::ssize(skinIds_)) return false;
    getResources()->setSkin(skinIds_[command - kFirstSkin]);
    redraw();
    return true;
}

}  // namespace velk
