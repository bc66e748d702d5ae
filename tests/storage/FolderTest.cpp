/*
 * Checks folder paths first as plain text, then against the disk, the process's current directory
 * and the installation. Two ideas are kept apart: the current directory belongs to the whole
 * process, while a WorkingFolder lends a folder to one thread and, when destroyed, gives back what
 * was lent before. Relative names resolve in the lent folder, or in the current directory where
 * none is lent. Cases that move the current directory put it back before they end.
 */
#include "storage/Folder.h"

#include "core/Text.h"
#include "storage/File.h"
#include "support/Imports.h"
#include "support/MissionTest.h"
#include "support/Wait.h"

#include <gmock/gmock.h>
#include <new>
#include <thread>
#include <windows.h>

namespace velk {
namespace {

using testing::ElementsAre;

TEST(Folder, KeepsTheRootOfEveryKindOfPath) {
    struct Case {
        const char *text, *printed;
        bool isRelative;
    };
    // A root is a leading separator, a share or a single letter with a colon, so "ab:c" counts as
    // relative. Doubled and trailing separators vanish, except that a lone "/" stays as the root.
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
    // Asking for more components than the path has gives an empty path, not the whole one.
    EXPECT_EQ(drums.getTail(5).getPath(), "");
    EXPECT_EQ(Folder("C:").getParent().getPath(), R"(\)");

    // The question is put to the folder that holds the file: C:/Audio contains C:/Audio/Drums.
    EXPECT_TRUE(File("C:/Audio/list.xml").containsFolder(drums));
    // Whole components are compared, so "Aud" is no prefix of "Audio" although its letters match.
    EXPECT_FALSE(drums.startsWith(Folder("C:/Aud")));
    // Equality ignores a single leading separator but not the double one of a share.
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

    // A plain file of that name does not count as a folder, and no folder can be made below it.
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
    // Files are appended and the vector's new size is returned. The folder "sub" has no files
    // directly in it, so the answer is still the 2 from the recursive call.
    EXPECT_EQ(folders.front().listFiles(files), 2);
    // A missing or empty path answers 0 and leaves the files collected so far in place.
    EXPECT_EQ(top.join(Folder("missing")).listFiles(files), 0);
    EXPECT_EQ(Folder().listFiles(files), 0);
    EXPECT_THAT(files, ElementsAre(deep, own));
}

TEST(Folder, BecomesTheCurrentDirectoryEvenAsABareDrive) {
    const auto before = Folder::getCurrent();
    // The order matters: Windows takes "C:" without a separator for the current directory on that
    // drive, so after C:/windows a plain request for it would stay there instead of going to the
    // root.
    for (const Folder& folder : {Folder("C:/windows"), Folder("C:")}) {
        folder.makeCurrent();
        EXPECT_EQ(Folder::getCurrent().getPath(), folder.getPath());
    }
    before.makeCurrent();
}

/// The host's move to a longer folder between the system's answer of the length and the read.
struct GrowJustAfterTheLength {
    static inline decltype(&GetCurrentDirectoryW) realRead = nullptr;
    static inline std::wstring longer;

    static DWORD WINAPI read(DWORD size, wchar_t* path) {
        // The real call comes first, so that its answer still describes the shorter folder.
        const DWORD answer = realRead(size, path);
        // A size of 0 is the question for the length. Emptying longer in the same step makes the
        // move happen once, so a caller that asks again gets a steady answer.
        if (size == 0 && !longer.empty()) SetCurrentDirectoryW(std::exchange(longer, {}).c_str());
        return answer;
    }
};

TEST(Folder, ReadsTheWholeCurrentDirectoryThoughItGrowsMeanwhile) {
    const test::Sandbox sandbox;
    const auto before = Folder::getCurrent();
    // A hundred more characters make sure that a buffer sized by the first answer is too small.
    const Folder longer(sandbox.getPath(std::string(100, 'x')));
    ASSERT_TRUE(longer.create());
    Folder(sandbox.getPath("")).makeCurrent();
    GrowJustAfterTheLength::longer = toWide(longer.getPath());
    const HMODULE program = GetModuleHandleW(nullptr);
    // This fills realRead, which the replacement calls, so the current directory is not to be read
    // through the replacement before it.
    test::redirectImport(program, "GetCurrentDirectoryW", GrowJustAfterTheLength::realRead,
                         &GrowJustAfterTheLength::read);
    const Folder read = Folder::getCurrent();
    decltype(&GetCurrentDirectoryW) replaced = nullptr;
    // The real function goes back in before anything else uses the current directory.
    test::redirectImport(program, "GetCurrentDirectoryW", replaced, GrowJustAfterTheLength::realRead);
    before.makeCurrent();

    // An empty string proves that the length was asked for and the move took place; without this
    // the test could pass with no growth at all.
    EXPECT_TRUE(GrowJustAfterTheLength::longer.empty()) << "the host moved";
    EXPECT_EQ(read.getPath(), longer.getPath());
}

// The current directory is the host's, whose relative paths resolve in it, and the host may move it at any time.
// A load lends its thread its own folder instead.
class WorkingFolders : public testing::Test {
protected:
    WorkingFolders() {
        // The sandbox already made Bank when it wrote kick.wav, which is fine, since creating an
        // existing folder succeeds.
        for (const Folder* folder : {&hosts, &bank}) folder->create();
        hosts.makeCurrent();
    }
    // The body runs before the members are destroyed, so the process has left the sandbox by the
    // time that goes; Windows does not remove a folder that is a current directory.
    ~WorkingFolders() override { before.makeCurrent(); }

    /// Leaves one lent on the calling thread, as a host's unwinding past a load after a fault does.
    [[gnu::noinline]] static void leaveOpen(const Folder& folder) {
        // An object built in raw bytes gets no destructor call at the end of the function, so the
        // folder stays lent while its storage is given up.
        alignas(WorkingFolder) std::byte place[sizeof(WorkingFolder)];
        new (place) WorkingFolder(folder);
    }
    /// Writes over the stack below the caller's frame.
    [[gnu::noinline]] static void overwriteTheStack() {
        // Volatile keeps the writes from being dropped as unused. They cover the frame that
        // leaveOpen has just left, so a later read through a pointer into it would meet 0xA5
        // bytes.
        volatile std::byte below[4096];
        for (auto& item : below) item = std::byte{0xA5};
    }

    // Declared first, and so initialised first: it must hold the directory from before the
    // constructor moves into hosts. The sandbox must likewise precede the members that take their
    // paths from it.
    const Folder before = Folder::getCurrent();
    const test::Sandbox sandbox;
    const Folder hosts{sandbox.getPath("Host")}, bank{sandbox.getPath("Bank")};
    const File beside{sandbox.write("Bank/kick.wav", "kick")}, below{sandbox.write("Bank/Samples/snare.wav", "snare")},
        elsewhere{sandbox.write("Other/hat.wav", "hat")};
};

TEST_F(WorkingFolders, ResolveTheirThreadsRelativeNamesAndMoveNothing) {
    {
        const WorkingFolder load(bank);
        EXPECT_EQ(WorkingFolder::get(), bank);
        EXPECT_EQ(File("kick.wav").resolve(), beside);
        EXPECT_EQ(File("Samples/snare.wav").readAll(), "snare");
        File up("../Other/hat.wav");
        EXPECT_TRUE(up.openRead());
        EXPECT_TRUE(Folder("Samples").exists());
        std::vector<File> files;
        EXPECT_EQ(Folder("Samples").listFiles(files), 1);
        EXPECT_TRUE(File("made.txt").writeAll("made"));
        EXPECT_EQ(Folder::getCurrent(), hosts) << "the host's directory stays";
        {
            const WorkingFolder inner(Folder("Samples"));  // Resolved in the outer one.
            EXPECT_EQ(WorkingFolder::get(), below.getFolder());
            EXPECT_TRUE(File("snare.wav").exists());
        }
        EXPECT_EQ(WorkingFolder::get(), bank) << "the inner one gave the outer one's back";

        // Joined at once, while load is still alive, so the thread runs at a time when Bank is
        // lent, but to another thread.
        std::jthread([&] {
            EXPECT_EQ(WorkingFolder::get(), hosts) << "on another thread";
            EXPECT_FALSE(File("kick.wav").exists());
        }).join();
    }
    EXPECT_EQ(WorkingFolder::get(), hosts);
    EXPECT_FALSE(File("kick.wav").exists());
    EXPECT_EQ(File(bank.getPathOf("made.txt")).readAll(), "made");
    EXPECT_EQ(Folder::getCurrent(), hosts);
}

// As the system resolves them in a current directory: the long form's "." and "..", a path from the root of the
// folder's drive or share, and one on the folder's drive. Another drive has a current directory of its own.
TEST_F(WorkingFolders, ResolveNamesOnTheirDriveOrShareAsTheSystemDoes) {
    // The first two characters, such as "C:". Followed directly by a name they mean the folder
    // lent on that drive, and followed by a separator they mean the drive's root.
    const std::string drive = bank.getPath().substr(0, 2);
    const struct {
        std::string lent, name, resolved;
    } cases[] = {
        {"\\\\?\\" + bank.getPath(), "..\\Other\\hat.wav", elsewhere.getPath()},
        {bank.getPath(), "\\Root\\x.wav", drive + "\\Root\\x.wav"},
        {bank.getPath(), drive + "Samples\\snare.wav", below.getPath()},
        {bank.getPath(), "Q:x.wav", "Q:\\x.wav"},
        {bank.getPath(), "C:\\Root\\..\\x.wav", "C:\\x.wav"},
        {R"(\\server\share\Bank)", R"(\Root\x.wav)", R"(\\server\share\Root\x.wav)"},
        {R"(\\server\share\Bank)", "x.wav", R"(\\server\share\Bank\x.wav)"},
    };
    for (const auto& [lent, name, resolved] : cases) {
        // The braces matter: with parentheses this line would declare a function that takes a
        // Folder named lent. Only the resolved text is compared, so neither the server nor drive
        // Q: has to exist.
        const WorkingFolder load{Folder(lent)};
        EXPECT_EQ(File(name).resolve().getPath(), resolved) << name << " in " << lent;
    }
}

TEST_F(WorkingFolders, ThatAHostUnwoundPastLeaveNothingThatFaults) {
    // The folder left behind stays with its thread, so a thread of its own keeps it away from the
    // tests that follow.
    std::jthread([&] {
        leaveOpen(bank);
        overwriteTheStack();
        EXPECT_EQ(WorkingFolder::get(), bank) << "it stays lent to its thread";
        {
            // Lending on top of the abandoned one must work, and its end must bring bank back,
            // which the relative name below relies on.
            const WorkingFolder later(hosts);
            EXPECT_EQ(WorkingFolder::get(), hosts);
        }
        EXPECT_TRUE(File("kick.wav").exists());
    }).join();
    EXPECT_EQ(WorkingFolder::get(), hosts) << "other threads never had it";
}

using SpecialFolders = test::MissionTest;
using System::getFolderLocation;

TEST_F(SpecialFolders, ComeFromTheInstallationAndTheShell) {
    const auto& info = Mission::getPluginInfo();
    // Shared data and documents get this vendor and product path appended, while resources are
    // used as they are.
    const Folder product(info.getVendor() + '/' + info.getProductName());

    EXPECT_EQ(getFolderLocation(System::ResourcesFolder), Folder(installation.getResourcesFolder()));
    EXPECT_EQ(getFolderLocation(System::SharedDataFolder), Folder(installation.getSharedDataFolder()).join(product));
    EXPECT_EQ(getFolderLocation(System::DocumentsFolder), Folder(installation.getDocumentsFolder()).join(product));
}

TEST_F(SpecialFolders, AMissingInstallationIsFatal) {
    installation.openPreferences(Preferences::Root::Machine).deleteValue("InstallPath");

    EXPECT_EQ(getFolderLocation(System::InstallFolder).getPath(), "");
    // ElementsAre demands exactly one dialog. The caller then goes on with an empty path.
    EXPECT_THAT(dialogs.getTexts(), ElementsAre(testing::StartsWith("Registry key missing")));
    EXPECT_THAT(installation.readLog(), testing::HasSubstr("Preferences key 'InstallPath' not found"));
    EXPECT_FALSE(test::pumpMessages()) << "a request to quit would end the host";
}

}  // namespace
}  // namespace velk
