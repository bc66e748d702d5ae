#include "storage/Folder.h"

#include "storage/File.h"
#include "support/MissionTest.h"
#include "support/Wait.h"

#include <gmock/gmock.h>
#include <memory>
#include <new>

namespace velk {
namespace {

using testing::ElementsAre;

TEST(Folder, KeepsTheRootOfEveryKindOfPath) {
    struct Case {
        const char *text, *printed;
        bool isRelative;
    };
    const Case cases[] = {
        {R"(C:\Audio\\Samples\)", R"(C:\Audio\Samples)", false},
        {"C:", "C:", false},
        {"/Audio/Samples", R"(\Audio\Samples)", false},
        {"/", R"(\)", false},
        {R"(\\server\share\x)", R"(\\server\share\x)", false},
        {"//server/share", R"(\\server\share)", false},
        {"Audio/Samples/", R"(Audio\Samples)", true},
        {"ab:c", "ab:c", true},
        {"", "", true},
    };
    for (const auto& [text, printed, isRelative] : cases) {
        EXPECT_EQ(Folder(text).getPath(), printed);
        EXPECT_EQ(Folder(text).isRelative(), isRelative) << text;
    }
}

TEST(Folder, JoinsRelativePathsAndGivesWayToOthers) {
    const Folder audio("C:/Audio");
    EXPECT_EQ(audio.join(Folder("Samples")).getPath(), R"(C:\Audio\Samples)");
    EXPECT_EQ(audio.join(Folder("D:/Other")).getPath(), R"(D:\Other)");
    EXPECT_EQ(audio.join(File("Drums/kick.wav")).getPath(), R"(C:\Audio\Drums\kick.wav)");
    EXPECT_EQ(audio.join(File("//server/share/kick.wav")).getPath(), R"(\\server\share\kick.wav)");
    EXPECT_EQ(Folder("/").join(File("kick.wav")).getPath(), R"(\kick.wav)");
}

TEST(Folder, IsTakenApartAndComparedByComponents) {
    const Folder drums("C:/Audio/Drums");
    EXPECT_EQ(drums.getName(), "Drums");
    EXPECT_EQ(drums.getTail(2).getPath(), R"(Audio\Drums)");
    EXPECT_EQ(drums.getTail(5).getPath(), "");
    EXPECT_EQ(Folder("C:").getParent().getPath(), R"(\)");

    EXPECT_TRUE(File("C:/Audio/list.xml").containsFolder(drums));
    EXPECT_FALSE(drums.startsWith(Folder("C:/Aud")));
    EXPECT_EQ(Folder("Audio"), Folder("/Audio"));
    EXPECT_NE(Folder("//server/share"), Folder("/server/share"));
}

TEST(Folder, CreatesEveryMissingLevel) {
    const test::Sandbox sandbox;
    const Folder deep(sandbox.getPath("a/ü/c"));
    EXPECT_FALSE(deep.exists());
    EXPECT_TRUE(deep.create());
    EXPECT_TRUE(deep.exists());
    EXPECT_TRUE(deep.create());

    const Folder file(sandbox.write("file", "x"));
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.join(Folder("below")).create());
}

TEST(Folder, ListsTheFilesOfSubFoldersBeforeItsOwn) {
    const test::Sandbox sandbox;
    const Folder top(sandbox.getPath("top"));
    const File own(sandbox.write("top/a", ""));
    const File deep(sandbox.write("top/sub/deep/c.txt", ""));

    std::vector<Folder> folders;
    EXPECT_EQ(top.listFolders(folders), 1);
    EXPECT_THAT(folders, ElementsAre(top.join(Folder("sub"))));

    std::vector<File> files;
    EXPECT_EQ(top.listFilesRecursive(files), 2);
    EXPECT_EQ(folders.front().listFiles(files), 2);
    EXPECT_EQ(top.join(Folder("missing")).listFiles(files), 0);
    EXPECT_EQ(Folder().listFiles(files), 0);
    EXPECT_THAT(files, ElementsAre(deep, own));
}

TEST(Folder, BecomesTheCurrentDirectoryEvenAsABareDrive) {
    const auto before = Folder::getCurrent();
    for (const Folder& folder : {Folder("C:/windows"), Folder("C:")}) {
        folder.makeCurrent();
        EXPECT_EQ(Folder::getCurrent().getPath(), folder.getPath());
    }
    before.makeCurrent();
}

// The current directory is the host's, whose relative paths resolve in it, and the host may move it at any time.
class Borrows : public testing::Test {
protected:
    Borrows() {
        for (const Folder* folder : {&hosts, &a, &b}) folder->create();
        hosts.makeCurrent();
    }
    ~Borrows() override { before.makeCurrent(); }

    /// Leaves a borrow of `folder` open on a frame that is gone, as a host's unwinding past a load does.
    [[gnu::noinline]] static void leaveOpen(const Folder& folder) {
        alignas(CurrentFolder) std::byte place[sizeof(CurrentFolder)];
        new (place) CurrentFolder(folder);
    }
    /// The same, far below the caller's frame.
    [[gnu::noinline]] static void leaveOpenFarBelow(const Folder& folder) {
        alignas(64) volatile std::byte above[65536] = {};
        std::ignore = above[0];
        leaveOpen(folder);
    }
    /// Borrows `folder` deeper on the stack than a borrow left open by the caller was.
    [[gnu::noinline]] static void borrowDeeper(const Folder& folder) {
        alignas(64) volatile std::byte deeper[4096] = {};
        std::ignore = deeper[0];
        const CurrentFolder later(folder);
    }

    const Folder before = Folder::getCurrent();
    const std::string root = test::Sandbox::getCurrent().getFolder();
    const Folder hosts{root + "\\Host"}, a{root + "\\A"}, b{root + "\\B"};
};

TEST_F(Borrows, PutBackWhatTheyFoundOverTheirOwnFoldersOnly) {
    {
        const CurrentFolder outer(a);
        { const CurrentFolder inner(b); }
        EXPECT_EQ(Folder::getCurrent(), a) << "an enclosing borrow keeps its folder";
    }
    EXPECT_EQ(Folder::getCurrent(), hosts);

    {
        CurrentFolder dialog;
        a.makeCurrent();  // As the system does for a dialog.
        dialog.adopt(a);
    }
    EXPECT_EQ(Folder::getCurrent(), hosts);

    {
        const CurrentFolder load(a);
        b.makeCurrent();  // The host's own move.
    }
    EXPECT_EQ(Folder::getCurrent(), b);
}

// The form for paths beyond 260 characters, which the system drops when it reads the current directory back.
TEST_F(Borrows, PutBackWhatTheyFoundOverAFolderNamedInTheLongForm) {
    { const CurrentFolder load(Folder("\\\\?\\" + a.getPath())); }
    EXPECT_EQ(Folder::getCurrent(), hosts);
}

// A borrow that is not on the stack stands for one on another thread.
TEST_F(Borrows, OnSeveralThreadsGiveTheHostItsFolderBackWhicheverEndsFirst) {
    for (const bool isFirstFirst : {true, false}) {
        auto first = std::make_unique<CurrentFolder>(a);
        auto second = std::make_unique<CurrentFolder>(b);
        (isFirstFirst ? first : second).reset();
        (isFirstFirst ? second : first).reset();
        EXPECT_EQ(Folder::getCurrent(), hosts) << (isFirstFirst ? "the first ended first" : "the second ended first");
    }
}

// The second borrow makes the same folder current again on top of the host's move, and only it knows the host's newest.
TEST_F(Borrows, OnSeveralThreadsAroundAMoveOfTheHostsKeepItsNewestFolder) {
    for (const bool isFirstFirst : {true, false}) {
        hosts.makeCurrent();
        auto first = std::make_unique<CurrentFolder>(a);
        b.makeCurrent();
        auto second = std::make_unique<CurrentFolder>(a);
        (isFirstFirst ? first : second).reset();
        if (isFirstFirst) {
            EXPECT_EQ(Folder::getCurrent(), a) << "the second still reads there";
        }
        (isFirstFirst ? second : first).reset();
        EXPECT_EQ(Folder::getCurrent(), b) << (isFirstFirst ? "the first ended first" : "the second ended first");
    }

    // A third that finds the folder of both takes over what the later of them found.
    hosts.makeCurrent();
    auto first = std::make_unique<CurrentFolder>(a);
    b.makeCurrent();
    auto second = std::make_unique<CurrentFolder>(a);
    auto third = std::make_unique<CurrentFolder>(a);
    first.reset();
    second.reset();
    third.reset();
    EXPECT_EQ(Folder::getCurrent(), b) << "the third ended last";
}

// A dialog lets the system move the directory, and asks again before each move what it is to put back.
TEST_F(Borrows, ThatRenewTakeTheHostsMoveMeanwhileButNotTheirOwn) {
    {
        CurrentFolder dialog;
        dialog.renew();
        a.makeCurrent();
        dialog.adopt(a);
        b.makeCurrent();  // The host's.
        dialog.renew();
        a.makeCurrent();
        dialog.adopt(a);
        dialog.renew();
    }
    EXPECT_EQ(Folder::getCurrent(), b);
}

TEST_F(Borrows, ThatNeverEndedLeaveTheirFolderOnlyUntilTheNextOneEnds) {
    leaveOpen(a);
    ASSERT_EQ(Folder::getCurrent(), a);
    { const CurrentFolder later(b); }
    EXPECT_EQ(Folder::getCurrent(), hosts);

    leaveOpen(a);
    borrowDeeper(b);  // Its frame takes the place of the gone one's.
    EXPECT_EQ(Folder::getCurrent(), hosts);

    // Far deeper than the later one, whose calls then leave the gone one's place as it was, its id and all.
    leaveOpenFarBelow(a);
    { const CurrentFolder later(b); }
    EXPECT_EQ(Folder::getCurrent(), hosts);
}

using SpecialFolders = test::MissionTest;
using System::getFolderLocation;

TEST_F(SpecialFolders, ComeFromTheInstallationAndTheShell) {
    const auto& info = Mission::getPluginInfo();
    const Folder product(info.getVendor() + '/' + info.getProductName());

    EXPECT_EQ(getFolderLocation(System::ResourcesFolder), Folder(installation.getResourcesFolder()));
    EXPECT_EQ(getFolderLocation(System::SharedDataFolder), Folder(installation.getSharedDataFolder()).join(product));
    EXPECT_EQ(getFolderLocation(System::DocumentsFolder), Folder(installation.getDocumentsFolder()).join(product));
}

TEST_F(SpecialFolders, AMissingInstallationIsFatal) {
    installation.openPreferences(Preferences::Root::Machine).deleteValue("InstallPath");

    EXPECT_EQ(getFolderLocation(System::InstallFolder).getPath(), "");
    EXPECT_THAT(dialogs.getTexts(), ElementsAre(testing::StartsWith("Registry key missing")));
    EXPECT_THAT(installation.readLog(), testing::HasSubstr("Preferences key 'InstallPath' not found"));
    EXPECT_FALSE(test::pumpMessages()) << "a request to quit would end the host";
}

}  // namespace
}  // namespace velk
