/*
 * Builds one nested menu and checks how its entries are numbered, found, marked and listed.
 * track() opens an editor to own the menu, and the answer given to popups beforehand stands for
 * the user's choice. The marks are then read back from the real menu handle through listMenu, not
 * from the items.
 */
#include "gui/PopupMenu.h"

#include "support/EditorTest.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

using testing::ElementsAre;

class PopupMenuTest : public EditorTest {
protected:
    PopupMenuTest() {
        // A separator with nothing above it does not show: the lists below begin with "Drum &
        // Bass".
        menu.addSeparator();
        menu.addItem({nullptr, 1, "Drum & Bass", MenuFlag::Checked});
        menu.addSeparator();
        submenu = menu.addSubmenu({nullptr, 2, "Mode"});
        submenu->addItem({nullptr, 3, "Linear", MenuFlag::Checked});
        submenu->addItem({nullptr, 4, "Circular", MenuFlag::Checkable});
        menu.addItem({nullptr, 5, "Forget", MenuFlag::Grayed});
    }

    const PopupMenu::Item* track() { return menu.track(openEditor("").getWindow(), {5, 5}, 10); }

    PopupMenu menu;
    PopupMenu* submenu;
};

TEST_F(PopupMenuTest, EntriesAreFoundInWhicheverSubmenuTheyLie) {
    // Ids follow the order of adding and count the submenu: 1008 for the first entry, 1009 for
    // "Mode", 1010 and 1011 inside it, 1012 for "Forget". Positions skip separators and submenus,
    // so getItem(1) is "Forget".
    EXPECT_EQ(menu.getItem(0)->id, 1008);
    EXPECT_EQ(menu.getItem(1)->id, 1012);
    EXPECT_EQ(menu.getItem(2), nullptr);
    EXPECT_EQ(menu.findById(1011)->label, "Circular");
    EXPECT_EQ(menu.findItem(nullptr, 4)->id, 1011);
    EXPECT_EQ(menu.findMenuOf(nullptr, 4), submenu);
    EXPECT_EQ(menu.findMenuById(1009), submenu);
    EXPECT_EQ(menu.findItem(nullptr, 99), nullptr);
}

TEST_F(PopupMenuTest, ChoosingACheckableEntryUnchecksOnlyItsNeighbours) {
    popups.choose("Mode > Circular");
    const PopupMenu::Item* chosen = track();

    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->code, 4);
    EXPECT_THAT(listMenu(menu.getHandle()), ElementsAre("Drum & Bass [x]", "-", "Mode", "Mode > Linear",
                                                        "Mode > Circular [x]", "Forget [disabled]"));
}

TEST_F(PopupMenuTest, NeighboursKeepTheirMarksWhenSeveralAreAllowed) {
    // Set on the outer menu after the submenu was made, yet it must hold for the submenu too.
    menu.setAllowMultipleChecks(true);
    popups.choose("Mode > Circular");
    track();
    EXPECT_THAT(listMenu(submenu->getHandle()), ElementsAre("Linear [x]", "Circular [x]"));
}

TEST_F(PopupMenuTest, ADismissedMenuChoosesNothing) {
    EXPECT_EQ(track(), nullptr);
    // Shows that the menu did open, so the null result comes from dismissing it.
    EXPECT_EQ(popups.getMenuCount(), 1);
}

TEST_F(PopupMenuTest, FlagsAndLabelsCanChangeAfterwards) {
    // Selecting marks even a grayed entry and clears "Drum & Bass" beside it, while "Linear", one
    // level down, keeps its mark.
    menu.selectItem(nullptr, 5);
    submenu->renameSubmenu("Knobs", MenuFlag::Disabled);
    EXPECT_THAT(listMenu(menu.getHandle()), ElementsAre("Drum & Bass", "-", "Knobs [disabled]", "Knobs > Linear [x]",
                                                        "Knobs > Circular", "Forget [x] [disabled]"));
}

}  // namespace
}  // namespace velk::test
