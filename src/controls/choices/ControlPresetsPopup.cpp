/*
 * Puts the plug-in's preset library behind one text field with two menus. A left click goes to
 * pickPreset(), which builds the tree of categories and switches to the chosen program. The
 * context menu works through command codes instead: buildContextMenu() hands them out, and
 * receive() passes them to perform(), which runs the matching method. Everything is looked up
 * through findLibrary() at the time of use, so receive(), draw() and buildContextMenu() test it
 * first and the methods behind them rely on that. Methods that do several steps on the current
 * preset hold the library's lock.
 */
#include "controls/choices/ControlPresetsPopup.h"

#include "core/DialogText.h"
#include "core/Keys.h"
#include "core/Mission.h"
#include "core/System.h"
#include "gui/Canvas.h"
#include "gui/Editor.h"
#include "gui/PopupEditBox.h"
#include "gui/PopupMenu.h"
#include "plugin/Plugin.h"
#include "plugin/PluginInfo.h"
#include "storage/Dictionary.h"
#include "storage/File.h"

namespace velk {
namespace {

// The context menu
constexpr int kRename = 0;
// These codes have to differ from each other and stay below kFirstFavorite, since perform() takes
// every code from there on as a slot.
constexpr int kClone = 1;
constexpr int kDelete = 2;
constexpr int kRevert = 3;
constexpr int kFavorites = 5;
constexpr int kLibrary = 6;
constexpr int kLoad = 7;
constexpr int kRestoreFactory = 8;
constexpr int kSave = 9;
constexpr int kSaveAsDefault = 10;
// Slot 2 gets the command 102, and perform() subtracts the base again.
constexpr int kFirstFavorite = 100;

// The list of presets
constexpr int kCategory = 0;
// Added to the index of a preset to make its item code: program 3 has 203, and pickPreset() turns
// that back into 3.
constexpr int kFirstPreset = 200;

// The mark is for display only; renamePreset() asks for the name without it.
constexpr Flags<NamePart> kMarkedName{NamePart::Name, NamePart::ModifiedMark};

/// Users count the slots from one.
std::string describeSlot(int slot) {
    // Slot 0 reads "(1)".
    return "(" + std::to_string(slot + 1) + ")";
}

// A preset in a favorite slot gets the slot's number after its name, as in "Strings (2)". An index
// without a preset gives an empty name.
std::string describePreset(const PresetsLibrary& library, int index) {
    const auto preset = library.getPreset(index);
    const std::string name = preset ? preset->getDisplayName(kMarkedName) : std::string();
    const int slot = library.getFavoriteSlot(index);
    return slot == PresetsLibrary::kNone ? name : name + " " + describeSlot(slot);
}

std::vector<FileFilter> getBankFilters() {
    const PluginInfo& info = Mission::getPluginInfo();
    return {FileFilter(info.getProductName() + " Banks", info.getPresetExtension())};
}

}  // namespace

std::unique_ptr<Control> ControlPresetsPopup::clone() const {
    return std::make_unique<ControlPresetsPopup>(*this);
}

void ControlPresetsPopup::initialize() {
    Control::initialize();
    // The messages about modified and clean presets, on which receive() redraws, come from the
    // plug-in.
    tuneIn(findLibrary());
}

Plugin* ControlPresetsPopup::findLibrary() const {
    const Editor* editor = getEditor();
    // Null without an editor, or when the editor has no plug-in.
    return editor ? editor->getPlugin() : nullptr;
}

void ControlPresetsPopup::draw(Canvas& canvas, const Rect& /*dirty*/) {
    if (!findLibrary()) return;
    const auto preset = getLibrary().getCurrentPreset();
    if (!preset) return;
    canvas.setFont(getFont());
    canvas.setTextColor(getTextColor());
    canvas.drawText(preset->getDisplayName(kMarkedName), getLocalRect(), kAlignCentered);
}

bool ControlPresetsPopup::receive(const Message& message) {
    // The branches below use getLibrary(), which dereferences without a test, so nothing may come
    // before this line.
    if (!findLibrary()) return Control::receive(message);
    if (message.is(WindowCode::LeftDown)) {
        pickPreset();
        releaseAfterMenu(*message.as<WindowMessage>());
    } else if (message.is(ControlCode::MenuCommand) && message.data.asInt() < kFirstReservedCommand) {
        // Reserved commands do not get here; they fall through to the base class in the last
        // branch.
        perform(message.data.asInt());
        // A command may have changed the name, the mark or the current preset.
        redraw();
    } else if (message.is(PluginCode::PresetsModified, PluginCode::PresetsClean)) {
        redraw();
    } else if (!message.is(WindowCode::LeftDoubleClick, WindowCode::LeftUp, WindowCode::RightUp)) {
        // Double clicks and releases are left out of this branch, so they are taken without any
        // effect.
        return Control::receive(message);
    }
    return true;
}

// The menus

void ControlPresetsPopup::pickPreset() {
    PopupMenu menu;
    addCategory(menu, getLibrary().getCategoryIndex());
    // A dismissed menu gives null and leaves the program as it is.
    if (const PopupMenu::Item* chosen = menu.track(getEditor()->getWindow(), getAbsoluteRect().getTopLeft()))
        getLibrary().setCurrentProgram(chosen->code - kFirstPreset);
}

bool ControlPresetsPopup::addCategory(PopupMenu& menu, const CategoryNode& category) {
    // The answer travels up the recursion, so every category on the way to the current preset gets
    // a check mark. If the current preset lies in "Soft" within "Pads", the call for "Soft"
    // answers true, "Soft" is checked, and then "Pads" is as well.
    bool holdsCurrent = false;
    for (const auto& [name, child] : category.children) {
        PopupMenu* submenu = menu.addSubmenu({this, kCategory, name});
        if (!submenu || !addCategory(*submenu, child)) continue;
        // The name stays the same; the call is made for the flag, which is known only after the
        // submenu has been filled.
        submenu->renameSubmenu(name, MenuFlag::Checked);
        holdsCurrent = true;
    }
    for (const auto& [name, index] : category.entries) {
        const bool isCurrent = index == getLibrary().getCurrentProgramIndex();
        menu.addItem({this, kFirstPreset + index, describePreset(getLibrary(), index), checkedIf(isCurrent)});
        holdsCurrent = holdsCurrent || isCurrent;
    }
    return holdsCurrent;
}

void ControlPresetsPopup::buildContextMenu(PopupMenu& menu, Point point) {
    if (!findLibrary()) return Control::buildContextMenu(menu, point);
    const auto preset = getLibrary().getCurrentPreset();
    menu.addItem({this, kRename, "Rename preset"});
    // Offered only while there are changes to give up.
    if (preset && preset->isModified()) menu.addItem({this, kRevert, "Revert to saved"});
    menu.addItem({this, kClone, "Clone preset"});
    // The last preset cannot be deleted from here, so the menu never empties the library.
    if (getLibrary().getProgramCount() > 1) menu.addItem({this, kDelete, "Delete preset"});
    if (getLibrary().getFavoriteCount() > 0) addFavorites(menu);
    addLibraryCommands(menu);
    // The base class adds its own items after these.
    Control::buildContextMenu(menu, point);
}

void ControlPresetsPopup::addFavorites(PopupMenu& menu) {
    PopupMenu* submenu = menu.addSubmenu({this, kFavorites, "Store as favorite"});
    if (!submenu) return;

    const PresetsLibrary& library = getLibrary();
    for (int slot = 0; slot < library.getFavoriteCount(); ++slot) {
        const std::string label = describeSlot(slot) + " " + library.getProgramName(library.getFavoriteProgram(slot));
        // The slot that is already current cannot be picked, as storing there would change
        // nothing.
        const MenuFlags flags = slot == library.getCurrentFavoriteSlot() ? MenuFlag::Disabled : MenuFlags();
        submenu->addItem({this, kFirstFavorite + slot, label, flags});
    }
    menu.addSeparator();
}

void ControlPresetsPopup::addLibraryCommands(PopupMenu& menu) {
    PopupMenu* submenu = menu.addSubmenu({this, kLibrary, "Preset library"});
    if (!submenu) return;
    submenu->addItem({this, kLoad, "Load presets from file..."});
    submenu->addItem({this, kSave, "Save presets to file..."});
    submenu->addItem({this, kSaveAsDefault, "Save as default presets..."});
    submenu->addItem({this, kRestoreFactory, "Restore factory presets"});
}

// The commands

void ControlPresetsPopup::perform(int command) {
    PresetsLibrary& library = getLibrary();
    switch (command) {
    case kRename: return renamePreset();
    case kClone: return clonePreset();
    case kDelete: return library.deleteProgram(library.getCurrentProgramIndex());
    case kRevert: return revertPreset();
    case kLoad: return loadBank();
    case kRestoreFactory: return restoreFactoryBank();
    case kSave: return saveBank(false);
    case kSaveAsDefault: return saveBank(true);
    default:
        // Codes below the slots that have no case of their own, such as those of the submenus, do
        // nothing.
        if (command < kFirstFavorite) return;
        // The swap has to come first, so that the selection finds the slot's new content. Command
        // 102 does both for slot 2.
        library.swapIntoFavorite(command - kFirstFavorite);
        library.selectFavorite(command - kFirstFavorite);
    }
}

void ControlPresetsPopup::renamePreset() {
    // The host may select another preset while the user types; the name is for the one that was shown.
    const auto preset = getLibrary().getCurrentPreset();
    if (!preset) return;
    // The category is part of the edited text, so the user can change it along with the name.
    std::string name = preset->getDisplayName({NamePart::Category, NamePart::Name});
    // The box writes into `name`, which is used only if the box answers true.
    if (PopupEditBox(getEditor(), getOwner()).show(getAbsoluteRect(), {}, name, {})) preset->setName(name);
}

void ControlPresetsPopup::clonePreset() {
    Plugin& library = getLibrary();
    // Held until the end, so that the name, the index and the new program all belong to the same
    // state of the library.
    const ScopedLock lock(library.getLock());
    const std::string name = library.getCurrentProgramName() + " copy";
    // Duplicating yields the index of the copy, which then becomes the current program.
    library.setCurrentProgram(library.duplicateProgram(library.getCurrentProgramIndex(), name));
}

void ControlPresetsPopup::revertPreset() {
    // Taken before the preset is fetched, so that no other one becomes current between the steps.
    const ScopedLock lock(getLibrary().getLock());
    const auto preset = getLibrary().getCurrentPreset();
    if (!preset) return;
    preset->revert();
    // Reverting deals with the preset's own content; this step carries it over to the modules.
    preset->applyToModules();
}

void ControlPresetsPopup::loadBank() {
    File file;
    // Nothing is loaded when the user cancels the dialog.
    if (file.browseForOpen("Select input file", "Load presets from file", getBankFilters(), File("default"),
                           getEditor()->getWindow()))
        getLibrary().loadFile(file);
}

void ControlPresetsPopup::restoreFactoryBank() {
    // The question is asked only if there are changes to lose; otherwise the factory presets are
    // loaded at once.
    const bool declined =
        getLibrary().isModified() &&
        System::userDeclinesOkCancel(getDialogTexts().unsavedChanges.alternative, getEditor()->getWindow());
    if (!declined) getLibrary().loadFile(PresetsLibrary::getFactoryPresetsFile());
}

void ControlPresetsPopup::saveBank(bool asDefault) {
    const File suggestion(Mission::getPluginInfo().getProductName() + (asDefault ? " default presets" : " presets"));
    File file;
    if (!file.browseForSave("Select output file", asDefault ? "Save presets as default" : "Save presets to file",
                            getBankFilters(), suggestion, File::Overwrite::Ask, getEditor()->getWindow()))
        return;

    Dictionary bank;
    // Saving is tried only if the library could be written to the dictionary, so a failure there
    // leaves the file alone.
    if (!getLibrary().write(bank) || !bank.save(file)) {
        System::showError("The presets could not be saved to " + file.getPath() + ".", getEditor()->getWindow());
        return;
    }
    // Reached only after a successful save; on an error the presets still count as modified.
    getLibrary().setModified(false);
    // The preference holds the path, not the presets, so the file has to stay where it was saved.
    if (asDefault) Mission::getUserPreferences().setString(Key::DefaultPresets, file.getPath());
}

}  // namespace velk
