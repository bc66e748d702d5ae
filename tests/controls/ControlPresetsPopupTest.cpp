/*
 * Drives a preset menu as a user would and checks the plugin's programs, files and dialogs behind
 * it. The fixture builds a three-program bank and opens an editor with the menu, a knob that edits
 * the current program and a favourite button. Answers are queued before the click that needs them:
 * a menu path in popups.choose(), typed text in popups.enter(), a file or button in dialogs. A
 * left click opens the preset list, a right click the commands. The recorded menu, edit box and
 * dialog texts are read afterwards.
 */
#include "WidgetTest.h"
#include "core/Keys.h"
#include "params/presets/PresetsLibrary.h"
#include "storage/File.h"
#include "support/Files.h"

namespace velk::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Button = Dialogs::Button;

/// Starts on "Plain", with "Vocals/Bright" and "Vocals/Airy" after it.
class PresetsMenu : public WidgetTest {
protected:
    // Lies in the middle of the 40 by 40 knob that open() places at the editor's origin.
    static constexpr Point kKnob{20, 20};

    PresetsMenu() {
        plugin().renameCurrentProgram("Plain");
        // The level is set on program 0 before each copy, so the copies keep 0.75 and 1.0 while
        // program 0 ends at 0.5. A test can therefore tell from Level alone which program is
        // loaded.
        for (const auto& [name, level] : {std::pair("Vocals/Bright", 0.75f), {"Vocals/Airy", 1.0f}}) {
            set("Level", level);
            plugin().duplicateProgram(0, name);
        }
        set("Level", 0.5f);
        plugin().setCurrentProgram(0);
        // Setting Level has marked the bank as modified. The mark must go before the editor opens,
        // or the tests that look for unsaved changes would start with some.
        plugin().setModified(false);
        open("");
    }

    // The keys are pasted into the menu's own entry, so a test can bind the menu to a parameter.
    // The knob stays above row 150, clear of the menu.
    void open(const std::string& keys) {
        openEditor(R"(<menu class="PresetsMenu" x="100" y="150" width="200" height="20" )" + keys + R"(/>
                      <knob class="Knob" parameter="Level" width="40" height="40"/>
                      <slot class="FavoriteButton" id="slot" parameter="Count" on="3" y="60" width="20" height="20"/>)");
    }

    void pick(const std::string& path) {
        popups.choose(path);
        user->click(kInside);
    }

    void command(const std::string& path) {
        popups.choose(path);
        user->click(kInside, {}, host::Button::Right);
    }

    // No choice is queued, so the menu opens, is recorded and closes again without running a
    // command.
    const std::vector<std::string>& getMenu(host::Button button) {
        user->click(kInside, {}, button);
        return popups.getMenu();
    }

    // Changes Level through the knob, as a user's edit of the current program.
    void edit() {
        user->moveTo(kKnob);
        user->turnWheel(kKnob, -2);
    }

    // Programs go into the slots from 0 upwards in the order given; PresetsLibrary::kNone leaves a
    // slot empty.
    void fillFavorites(std::initializer_list<int> programs) {
        for (int slot = 0; const int program : programs) plugin().setFavorite(slot++, program);
    }

    std::vector<int> getFavorites() const {
        return {plugin().getFavoriteProgram(0), plugin().getFavoriteProgram(1), plugin().getFavoriteProgram(2)};
    }

    // An empty string means that no default bank has been set.
    static std::string getDefaultBank() { return Mission::getUserPreferences().getStringOr(Key::DefaultPresets, ""); }
};

TEST_F(PresetsMenu, TheListIsByCategoryAndMarksTheCurrentTheModifiedAndTheFavourite) {
    pick("Vocals > Bright");
    EXPECT_EQ(get("Level"), 0.75f);
    EXPECT_EQ(editor().getCapturedControl(), nullptr);

    edit();
    // Slots count from 0 here but from 1 in the menu, so slot 2 shows as "(3)".
    plugin().storeFavorite(2);
    EXPECT_THAT(getMenu(host::Button::Left),
                ElementsAre("Vocals [x]", "Vocals > Airy", "Vocals > Bright* (3) [x]", "Plain"));
    // "Bright" is program 1 and "Airy" program 2, yet the list puts Airy first: order within a
    // category doesn't follow the bank.
    EXPECT_EQ(plugin().getCurrentProgramName(), "Bright") << "the menu was dismissed";
}

TEST_F(PresetsMenu, WhatItShowsIsNeverStale) {
    // Each step starts from what the last one left: program 1 is chosen, gets its modified mark,
    // loses it and is then renamed.
    const std::function<void()> changes[] = {
        [this] { plugin().setCurrentProgram(1); },
        [this] { edit(); },
        [this] { plugin().setModified(false); },
        [this] {
            popups.enter("Other");
            command("Rename preset");
        },
    };
    const auto getName = [this] {
        const host::Picture picture = user->capture();
        // Keeps the rows from 150 down, where the menu lies. Without the cut, the knob turning in
        // the second step would pass for a change in the menu.
        return std::vector(picture.pixels.begin() + 150 * picture.width, picture.pixels.end());
    };
    for (int step = 0; const auto& change : changes) {
        const auto before = getName();
        change();
        EXPECT_TRUE(getName() != before) << step++;
    }
}

TEST_F(PresetsMenu, APresetIsRenamedClonedRevertedAndDeleted) {
    pick("Vocals > Bright");
    // The text holds category and name with a slash between, and the ampersand must come through
    // the menu and the edit box unchanged.
    popups.enter("Drums/R&B");
    command("Rename preset");
    EXPECT_EQ(popups.getEditBox().text, "Vocals/Bright");
    EXPECT_THAT(popups.getMenu(), Not(Contains("Revert to saved")));
    command("Rename preset");  // Dismissed.
    EXPECT_EQ(popups.getEditBox().text, "Drums/R&B");

    edit();
    command("Revert to saved");
    EXPECT_EQ(get("Level"), 0.75f);
    EXPECT_FALSE(plugin().getCurrentPreset()->isModified());

    edit();
    const float edited = get("Level");
    command("Clone preset");
    // The clone goes behind the three programs, becomes the current one and takes the unsaved
    // level with it.
    EXPECT_EQ(plugin().getCurrentProgramIndex(), 3);
    EXPECT_EQ(plugin().getCurrentProgramName(), "R&B copy");
    EXPECT_EQ(get("Level"), edited);

    // Four programs exist now; the loop goes down to one, after which the menu no longer offers
    // deletion.
    for (int left = 3; left > 0; --left) {
        command("Delete preset");
        EXPECT_EQ(plugin().getProgramCount(), left);
    }
    EXPECT_THAT(getMenu(host::Button::Right),
                ElementsAre("Rename preset", "Clone preset", "Preset library",
                            "Preset library > Load presets from file...", "Preset library > Save presets to file...",
                            "Preset library > Save as default presets...", "Preset library > Restore factory presets"));
}

TEST_F(PresetsMenu, ASavedBankLoadsAgainAndCanBeTheDefault) {
    pick("Vocals > Airy");
    edit();
    const float edited = get("Level");
    // The name is given without an extension, and the file is later loaded as "mine.xml", so
    // saving has to add it.
    dialogs.chooseFile(installation.getPath("mine"));
    command("Preset library > Save presets to file...");
    EXPECT_FALSE(plugin().isModified());
    EXPECT_EQ(getDefaultBank(), "");

    command("Delete preset");
    dialogs.chooseFile(installation.getPath("mine.xml"));
    command("Preset library > Load presets from file...");
    // Two programs were left after the deletion. Three, not five, shows that loading replaces the
    // bank instead of adding to it.
    EXPECT_EQ(plugin().getProgramCount(), 3);
    EXPECT_EQ(plugin().getProgramName(2), "Airy");
    plugin().setCurrentProgram(2);
    EXPECT_EQ(get("Level"), edited);

    dialogs.chooseFile(installation.getPath("usual.xml"));
    command("Preset library > Save as default presets...");
    // The simulated user goes before the plugin it works on is replaced.
    user.reset();
    EXPECT_EQ(restartPlugin().getProgramName(2), "Airy");
}

TEST_F(PresetsMenu, ACancelledDeclinedOrFailedSaveChangesNothing) {
    const std::string path = installation.getPath("taken.xml");
    writeFile(path, "precious");
    edit();
    // No file has been queued, so both commands meet a cancelled file dialog.
    command("Preset library > Load presets from file...");
    command("Preset library > Save as default presets...");

    dialogs.chooseFile(path);
    // The file exists already, so the save asks first, and this answer declines.
    dialogs.press(Button::Cancel);
    command("Preset library > Save as default presets...");
    EXPECT_THAT(dialogs.getTexts(), Not(Contains(HasSubstr("could not be saved"))));

    // Holding the file open makes the write fail even though the user agrees to replace it.
    File inUse(path);
    ASSERT_TRUE(inUse.openRead());
    dialogs.chooseFile(path);
    dialogs.press(Button::Ok);
    command("Preset library > Save as default presets...");
    EXPECT_THAT(dialogs.getTexts().back(), HasSubstr("could not be saved to " + path));

    EXPECT_EQ(readFile(path), "precious");
    EXPECT_TRUE(plugin().isModified());
    EXPECT_EQ(getDefaultBank(), "");
}

TEST_F(PresetsMenu, TheFactoryPresetsReplaceUnsavedChangesOnlyAfterAsking) {
    Dictionary bank;
    // Writes the fixture's own bank as the factory presets, so restoring must bring back three
    // programs with Level at 0.5 on the first.
    ASSERT_TRUE(plugin().write(bank) && bank.save(PresetsLibrary::getFactoryPresetsFile()));
    command("Delete preset");
    command("Preset library > Restore factory presets");
    EXPECT_EQ(plugin().getProgramCount(), 3);
    // A deleted program alone doesn't count as an unsaved change, so no question comes up.
    EXPECT_THAT(dialogs.getShown(), IsEmpty());

    edit();
    for (const Button answer : {Button::Cancel, Button::Ok}) {
        dialogs.press(answer);
        command("Preset library > Restore factory presets");
        EXPECT_THAT(dialogs.getTexts().back(), HasSubstr("Some programs have unsaved changes."));
        // Both sides must agree: after Cancel the edited level is still there, after Ok it is back
        // at 0.5.
        EXPECT_EQ(get("Level") == 0.5f, answer == Button::Ok);
    }
}

TEST_F(PresetsMenu, StoringAFavouriteSwapsTwoSlots) {
    fillFavorites({0, PresetsLibrary::kNone, 2});
    // Program 0 is current and sits in slot 0. Storing it in slot 2, which holds program 2, sends
    // that one to slot 0 instead of losing it or listing program 0 twice.
    command("Store as favorite > (3) Airy");
    EXPECT_THAT(popups.getMenu(), Contains("Store as favorite > (1) Plain [disabled]"));
    EXPECT_THAT(popups.getMenu(), Contains("Store as favorite > (2) "));
    EXPECT_THAT(getFavorites(), ElementsAre(2, PresetsLibrary::kNone, 0));
}

TEST_F(PresetsMenu, AFavouriteButtonStoresWithShiftUnlessItsSlotIsSelected) {
    fillFavorites({0, 1, 2});
    user->click(centerOf("slot"));
    // Count runs from 0 to 4, so the button's on value of 3 reads as 0.75.
    EXPECT_EQ(get("Count"), 0.75f);
    user->click(centerOf("slot"), host::Modifier::Shift);
    EXPECT_EQ(get("Count"), 0.75f);
    EXPECT_THAT(getFavorites(), ElementsAre(0, 1, 2));

    set("Count", 0.0f);
    // With Count elsewhere, the button stores current program 0 in its slot, index 2 for the on
    // value of 3, and program 2 moves to slot 0.
    user->click(centerOf("slot"), host::Modifier::Shift);
    EXPECT_THAT(getFavorites(), ElementsAre(2, 1, 0));
}

TEST_F(PresetsMenu, ItsCommandsAndMidiLearnLeaveEachOtherAlone) {
    // Bound to a parameter, the menu holds both the MIDI entries and the preset commands; choosing
    // from one set must not trigger the other.
    open(R"(parameter="Pan")");
    command("MIDI Controllers > 7: Main Volume");
    command("Clone preset");
    command("Preset library > Restore factory presets");
    EXPECT_EQ(plugin().getMidiController(&parameter("Pan")), 7);
    command("Forget (7: Main Volume)");
    EXPECT_EQ(plugin().getMidiController(&parameter("Pan")), -1);
    // Three programs and the clone: neither the restore nor the forgetting has changed the bank.
    EXPECT_EQ(plugin().getProgramCount(), 4);
}

}  // namespace
}  // namespace velk::test
