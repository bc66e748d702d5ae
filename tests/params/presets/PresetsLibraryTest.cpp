/*
 * Checks the list of presets as the plug-in exposes it: loading and saving banks, copying,
 * deleting, menu order, favourites and use from several threads. The live parameters belong to the
 * current preset, and their values have to reach it before a switch, a copy or a save. Several
 * tests therefore edit the level and then look for it in the right preset. Printed documents are
 * compared as text to show that nothing else moved.
 */
#include "params/presets/PresetsLibrary.h"

#include "core/Keys.h"
#include "params/presets/PresetsFixture.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace velk::test {
namespace {

struct Library : PresetsFixture {
    std::string printPrograms() {
        Dictionary document;
        document.setString(Dictionary::kFileFormat, "0.7");
        plugin().writePrograms(document);
        return document.print();
    }

    std::string fullName(int index) {
        return plugin().getPreset(index)->getDisplayName({NamePart::Category, NamePart::Name});
    }
};

TEST_F(Library, ABankReplacesTheListWithItsOwnIdsAndCategories) {
    EXPECT_EQ(plugin().getProgramCount(), 1);
    loadBank({"Bass/One", "Two", "Lead/Three"});
    EXPECT_EQ(plugin().getProgramCount(), 3);
    EXPECT_EQ(plugin().getPreset(2)->getId(), "30");
    EXPECT_EQ(fullName(1), "Two");
    EXPECT_EQ(level(), 10);

    plugin().setCurrentProgram(2);
    loadBank({"Alone"});
    EXPECT_EQ(plugin().getProgramCount(), 1);
    EXPECT_EQ(plugin().getCurrentProgramIndex(), 0);
    EXPECT_EQ(fullName(0), "Alone");
}

TEST_F(Library, WhatIsWrittenReadsBackAndIsWrittenTheSame) {
    loadBank({"Bass/One", "Two", "Lead/Three"});
    plugin().setCurrentProgram(1);
    setLevel(77);
    const std::string saved = printPrograms();

    loadBank({"Other/A", "Other/B"});
    ASSERT_TRUE(plugin().restorePrograms(StoredPreset::readAll(Dictionary(saved)), 1));
    EXPECT_EQ(level(), 77);
    EXPECT_EQ(printPrograms(), saved);
}

TEST_F(Library, ABankInTheLegacyFormSurvivesBeingSavedAgain) {
    std::string programs;
    for (const std::string level : {"10", "20"})
        programs += "<dict><array name='modules'><dict><array name='parameters'><dict name='Level' value='" + level +
                    "'/></array></dict></array></dict>";
    ASSERT_TRUE(plugin().readPrograms(Dictionary("<dict><array name='programs'>" + programs + "</array></dict>")));
    EXPECT_EQ(level(), 10);

    ASSERT_TRUE(plugin().readPrograms(Dictionary(printPrograms())));
    plugin().setCurrentProgram(1);
    EXPECT_EQ(level(), 20);
}

TEST_F(Library, ADocumentWithoutTheProgramOrAnIndexOutOfRangeChangesNothing) {
    loadBank({"One", "Two"});
    const std::string before = printPrograms();
    EXPECT_FALSE(plugin().readPrograms(makeBank({})));
    EXPECT_FALSE(plugin().readPrograms(Dictionary()));
    for (const int index : {-1, 2}) {
        EXPECT_FALSE(plugin().readCurrentProgram(makeBank({"A", "B"}), index));
        plugin().selectProgram(index);
        plugin().duplicateProgram(index, "X");
        plugin().deleteProgram(index);
        plugin().copyProgram(index, 0, "X");
        plugin().copyProgram(0, index, "X");
        plugin().renameProgram(index, "X");
        EXPECT_EQ(plugin().getProgramName(index), "");
    }
    EXPECT_EQ(printPrograms(), before);
}

TEST_F(Library, OneProgramOfADocumentReplacesOnlyTheCurrentPreset) {
    loadBank({"One", "Two"});
    plugin().setCurrentProgram(1);
    // Index 2 counts in the document and picks C with level 30; it lands in slot 1, the current
    // one, and One stays.
    EXPECT_TRUE(plugin().readCurrentProgram(makeBank({"A", "B", "C"}), 2));
    EXPECT_EQ(level(), 30);
    EXPECT_EQ(fullName(0) + fullName(1), "OneC");
}

TEST_F(Library, EditsStayWithTheirPresetAndGoIntoItsCopies) {
    loadBank({"Bass/One", "Two"});
    setLevel(11);
    // The live level is 11 here, 12 at the copy and 13 at the end, so each preset shows which
    // moment it was taken from.
    EXPECT_EQ(plugin().duplicateProgram(0, "Copy"), 2);
    setLevel(12);
    plugin().copyProgram(0, 1, "Over");
    setLevel(13);

    for (const auto& [index, expected] : {std::pair(2, 11), {1, 12}, {0, 13}}) {
        plugin().setCurrentProgram(index);
        EXPECT_EQ(level(), expected);
    }
    EXPECT_EQ(fullName(2), "Bass/Copy");
    // Copying over a preset brings the id of the source along, while a duplicate gets an id of its
    // own.
    EXPECT_EQ(plugin().getPreset(1)->getId(), "10");
    EXPECT_NE(plugin().getPreset(2)->getId(), "10");
}

TEST_F(Library, DeletingKeepsTheCurrentProgramParameterTrueAndTheLastPreset) {
    const struct {
        int current, deleted, currentAfter;
        // Deleting a preset before the current one moves the index down and keeps the edit of 99.
        // Deleting the current one selects its successor, which slides into the same index with
        // level 30, or the first preset if the deleted one was at the end of the list.
        long levelAfter;
    } cases[] = {{1, 0, 0, 99}, {1, 1, 1, 30}, {1, 2, 1, 99}, {2, 2, 0, 10}};
    for (const auto& [current, deleted, currentAfter, levelAfter] : cases) {
        loadBank({"One", "Two", "Three"});
        plugin().setCurrentProgram(current);
        setLevel(99);
        plugin().deleteProgram(deleted);
        EXPECT_EQ(plugin().getCurrentProgramIndex(), currentAfter);
        EXPECT_EQ(settings().getLong(Key::CurrentProgram), currentAfter);
        EXPECT_EQ(level(), levelAfter);
    }
    // One and Two are left; the first call removes One and the second is refused, so the list does
    // not become empty.
    for (int i = 0; i < 2; ++i) plugin().deleteProgram(0);
    EXPECT_EQ(plugin().getProgramCount(), 1);
    EXPECT_EQ(plugin().getCurrentProgramName(), "Two");
}

TEST_F(Library, TheMenuListsCategoriesFirstAndWrapsAround) {
    loadBank({"Lead/Alpha", "Zed", "Bass/Two", "Bass/One", "Bass/Two"});
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        const int from = plugin().getCurrentProgramIndex();
        plugin().setCurrentProgram(visited.emplace_back(plugin().getNextProgram()));
        EXPECT_EQ(plugin().getPreviousProgram(), from);
    }
    // The menu order is Bass/One, Bass/Two, Lead/Alpha, Zed, or 3, 4, 0, 1. Starting from 0, the
    // walk reaches the end at 1 and wraps to 3.
    EXPECT_THAT(visited, testing::ElementsAre(1, 3, 4, 0));

    plugin().setCurrentProgram(2);  // Hidden by its later namesake.
    // A hidden preset has no place in the menu, so next gives the first entry and previous the
    // last.
    EXPECT_EQ(plugin().getNextProgram(), 3);
    EXPECT_EQ(plugin().getPreviousProgram(), 1);
}

TEST_F(Library, StoresAndReadsOnlyAsManyFavouritesAsItHasSlots) {
    loadBank({"One", "Two"});
    const Dictionary stored("<dict><file-format value='0.7'/><favorites><index value='0'/><index value='4294967295'/>"
                            "<index value='0'/><index value='0'/></favorites></dict>");
    EXPECT_TRUE(plugin().readFavorites(stored));
    EXPECT_EQ(plugin().getFavoriteCount(), 0);

    plugin().setFavorite(0, 1);
    plugin().storeFavorite(2);
    plugin().selectFavorite(0);
    // Slot 1 holds no program; selecting it leaves slot 0 and its level of 20 in place.
    plugin().selectFavorite(1);
    EXPECT_EQ(level(), 20);
    EXPECT_EQ(plugin().getCurrentFavoriteSlot(), 0);
    Dictionary written;
    plugin().writeFavorites(written);
    EXPECT_EQ(written.print(),
              R"(<dict><favorites><index value="1" /><index clone="1" value="4294967295" /></favorites></dict>)");

    EXPECT_TRUE(plugin().readFavorites(stored));
    // Storing into slot 2 above made three slots, so the fourth entry is dropped. An empty slot is
    // stored as 4294967295, which is -1 in 32 bits.
    EXPECT_EQ(plugin().getFavoriteCount(), 3);
    EXPECT_EQ(plugin().getFavoriteProgram(0), 0);
    EXPECT_EQ(plugin().getFavoriteProgram(1), -1);
}

TEST_F(Library, StaysConsistentWhileHostThreadsChangeItAndTheEditorReadsIt) {
    const auto small = StoredPreset::readAll(makeBank({"Small/10", "Small/20"}));
    const auto large = StoredPreset::readAll(makeBank({"Large/10", "Large/20", "Large/30", "Large/40"}));
    plugin().restorePrograms(small);

    constexpr int kRounds = 500;
    std::atomic<int> running = 0;
    // Declared after running, so that the threads are joined before the counter they use is
    // destroyed, even when an ASSERT leaves the test early.
    std::vector<std::jthread> threads;
    const auto repeat = [&](auto action) {
        // Counting up before the thread starts keeps the loop below from ending while a thread has
        // yet to run.
        ++running;
        threads.emplace_back([&running, action] {
            for (int round = 0; round < kRounds; ++round) action(round);
            --running;
        });
    };
    repeat([&](int round) { plugin().restorePrograms(round % 2 ? small : large, round % 4); });
    repeat([&](int round) { plugin().setCurrentProgram(round % 4); });
    repeat([&](int round) { plugin().deleteProgram(round % 4); });
    repeat([&](int round) { settings().setBool({"OfHost"}, round % 2, Source::Host); });

    // Each preset is named after its level, and no switch may ever store one preset's level into another.
    do {
        for (const StoredPreset& preset : plugin().capturePrograms())
            ASSERT_THAT(preset.name, testing::EndsWith("/" + preset.modules.at(0)->getString("Level")));
        // Either bank has a single category, so a second child would mean that presets of both are
        // mixed.
        ASSERT_EQ(plugin().getCategoryIndex().children.size(), 1u);
        ASSERT_EQ(plugin().getCurrentPreset()->getName().size(), 2u);
    } while (running > 0);
}

}  // namespace
}  // namespace velk::test
