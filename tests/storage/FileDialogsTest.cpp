/*
 * Drives the system's file dialogs through File and Folder and checks the choice, the remembered
 * filter and above all the current directory. That directory is one for the whole process, and
 * both the dialogs and the simulated host change it, on several threads. An answer is queued with
 * the dialogs helper first and the dialog opened afterwards, because opening blocks until the
 * dialog has closed. Checks on an open dialog therefore run inside the queued answer. The tests in
 * which the host moves put the starting directory back, since later ones begin from it.
 */
#include "core/Keys.h"
#include "core/Text.h"
#include "storage/File.h"
#include "support/Imports.h"
#include "support/MissionTest.h"
#include "support/Wait.h"

#include <array>
#include <atomic>
#include <gmock/gmock.h>
#include <thread>

#include <windows.h>

#include <dlgs.h>
#include <shlobj.h>

namespace velk {
namespace {

using test::Dialogs;
using Button = Dialogs::Button;

TEST(FileFilter, ListsItsPatternsForTheUserAndForTheDialog) {
    const FileFilter filters[] = {{"WAV files", "wav;aif"}, {"All", "*"}, {"Bare", ""}};
    // The dialog wants each label and its patterns ended by a NUL and the list by one more, hence
    // the two bars at the end. The length 1 is needed because a plain literal would end at its NUL
    // and give an empty text to replace.
    EXPECT_EQ(replaceAll(FileFilter::makeFilterString(filters), {"\0", 1}, "|"),
              "WAV files (*.wav;*.aif)|*.wav;*.aif|All (*.*)|*.*|Bare (*.)|*.||");
}

class FileDialogs : public test::MissionTest {
protected:
    // Blocks until the dialog closes; a chosen path goes into the member file, and the returned
    // Choice tells whether there is one and which filter applied.
    File::Choice open() { return file.browseForOpen("", "Open", filters, initial, nullptr); }
    File::Choice save(File::Overwrite overwrite) {
        return file.browseForSave("", "Save", filters, initial, overwrite, nullptr);
    }

    // Filters are counted from 0, so the last valid index is 2.
    const std::vector<FileFilter> filters{{"Banks", "xml;bank"}, {"Texts", "txt"}, {"All", "*"}};
    const File initial{installation.getPath("initial.xml")};
    const File before{"before.xml"};
    // Starts out equal to before, so that a test can tell an untouched file from one that was
    // written.
    File file = before;
};

TEST_F(FileDialogs, ChangeNothingWhenCancelled) {
    // No answer is queued for these dialogs, and they end as cancelled; the three counted below
    // are open, save and the folder dialog.
    for (const auto choice : {open(), save(File::Overwrite::Ask)}) {
        EXPECT_FALSE(choice);
        EXPECT_EQ(choice.filter, -1);
    }
    EXPECT_EQ(file, before);
    EXPECT_THAT(installation.readLog(), testing::HasSubstr("GetOpenFileName() returned 0"));

    Folder folder("before");
    EXPECT_FALSE(folder.browse("Choose", nullptr));
    EXPECT_EQ(folder, Folder("before"));
    EXPECT_EQ(dialogs.getShown().size(), 3U);
}

TEST_F(FileDialogs, OpenOnTheRememberedFilter) {
    const auto preferences = Mission::getUserPreferences().openChild("Preferences", Preferences::Mode::ReadCreate);
    const auto path = installation.write("Präsets.txt", "");
    // An index past the end, such as 99, falls back to the last filter, 2, and that corrected
    // index is what the preferences hold afterwards.
    for (const auto& [remembered, filter] : {std::pair{1, 1}, {99, 2}}) {
        preferences->setInt(Key::ImportFilterIndex, remembered);
        dialogs.chooseFile(path);
        const auto choice = open();

        EXPECT_TRUE(choice);
        EXPECT_EQ(choice.filter, filter);
        EXPECT_EQ(preferences->getInt(Key::ImportFilterIndex), filter);
        EXPECT_EQ(file.getPath(), path);
    }
}

// The current directory is the host's, whose relative paths resolve in it.
TEST_F(FileDialogs, LeaveTheCurrentDirectoryWhereItWas) {
    const std::string current = Folder::getCurrent().getPath();
    const auto path = installation.write("Elsewhere/bank.xml", "");
    dialogs.chooseFile(path);
    EXPECT_TRUE(open());
    dialogs.chooseFile(installation.getPath("Elsewhere/saved.xml"));
    EXPECT_TRUE(save(File::Overwrite::Silently));
    EXPECT_EQ(Folder::getCurrent().getPath(), current);

    const Folder deeper(installation.getPath("Browsed/Deeper"));
    ASSERT_TRUE(deeper.create());
    wchar_t documents[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents), S_OK);
    constexpr int kDocumentsPlace = 1;  // Wine lists the desktop, the documents and the computer.
    // Each row gives a way for the user to change folders and the folder that should then be
    // current while the dialog is still open.
    const struct {
        const char* name;
        std::function<void(HWND)> move;
        Folder shown;
    } kMoves[] = {
        {"types a folder's path", [&](HWND dialog) { Dialogs::showFolder(dialog, deeper.getPath()); }, deeper},
        {"goes up from there",
         [&](HWND dialog) {
             // Goes to a known folder first, so that one step up must end in Browsed.
             Dialogs::showFolder(dialog, deeper.getPath());
             Dialogs::goUp(dialog);
         },
         deeper.getParent()},
        {"chooses a place", [](HWND dialog) { Dialogs::goToPlace(dialog, kDocumentsPlace); },
         Folder(toUtf8(documents))},
    };
    for (const auto& [name, move, expected] : kMoves) {
        std::string shown;
        dialogs.answer([&](HWND dialog) {
            move(dialog);
            // Read while the dialog is open, to prove that it really moved the directory;
            // otherwise the check after closing would pass without anything to undo.
            shown = Folder::getCurrent().getPath();
            Dialogs::cancel(dialog);
        });
        EXPECT_FALSE(open());
        EXPECT_EQ(shown, expected.getPath()) << "the dialog showed where the user " << name;
        EXPECT_EQ(Folder::getCurrent().getPath(), current) << "after the user " << name;
    }
}

// A host may move its directory on any thread at any time, also while a dialog of ours is open, and the user may go
// to other folders afterwards.
TEST_F(FileDialogs, LeaveADirectoryThatTheHostSetMeanwhile) {
    constexpr auto kShowing = std::chrono::seconds(5);
    enum class Browse { Not, ByPath, Up };
    constexpr const char* kBrowsing[] = {"", ", then shows a folder by its path", ", then goes up"};
    // One run: whether a file is opened or saved, how the user browses after the host's move, and
    // whether the user picks a file or cancels.
    struct Case {
        bool opening;
        Browse browse;
        bool picks;
    };
    // Pairs each way of browsing with both opening and saving, and mixes picking and cancelling
    // among them.
    constexpr Case kCases[] = {{true, Browse::Not, true},     {false, Browse::Not, true}, {true, Browse::ByPath, false},
                               {false, Browse::ByPath, true}, {true, Browse::Up, true},   {false, Browse::Up, false}};

    const std::string current = Folder::getCurrent().getPath();
    const Folder hosts(installation.getPath("Host's own"));
    const Folder browsed(installation.getPath("Browsed"));
    ASSERT_TRUE(hosts.create() && browsed.create());
    const auto path = installation.write("Elsewhere/bank.xml", "");
    for (const auto& [opening, browse, picks] : kCases) {
        std::string set;
        // Stays false if the dialog did not show its first folder in time. The host's move might
        // then have come before the dialog's own, and the run would not test the order it is meant
        // to.
        bool raced = false;
        dialogs.answer([&](HWND dialog) {
            // Wine's dialog makes the folder that it shows current, the first one too: the host's move comes after.
            raced = test::waitFor([&] { return Folder::getCurrent() == initial.getFolder(); }, kShowing);
            hosts.makeCurrent();
            // Read back from the system, so that the comparison at the end uses the same spelling
            // of the path.
            set = Folder::getCurrent().getPath();
            // These moves are the user's and come after the host's; the dialog makes the browsed
            // folder current, and closing must still bring back the host's.
            if (browse == Browse::ByPath) Dialogs::showFolder(dialog, browsed.getPath());
            if (browse == Browse::Up) Dialogs::goUp(dialog);
            picks ? Dialogs::accept(dialog, path) : Dialogs::cancel(dialog);
        });
        const bool chosen = (opening ? open() : save(File::Overwrite::Silently)).chosen;
        const auto what = testing::Message()
                          << "the host moves while " << (opening ? "opening" : "saving")
                          << kBrowsing[static_cast<int>(browse)] << (picks ? ", picks" : ", cancels");
        EXPECT_EQ(chosen, picks) << what;
        EXPECT_TRUE(raced) << what << ": the dialog showed the first folder";
        EXPECT_EQ(Folder::getCurrent().getPath(), set) << what;
        // The next run must not start in the host's folder.
        Folder(current).makeCurrent();
    }
}

/// A tool window of the host's on the thread of our dialogs, which stays enabled while one of them is modal. Its button
/// makes the host's own folder current.
class HostTools {
public:
    explicit HostTools(const Folder& folder) : folder_(folder) {
        // Static, because a window class can be registered under its name just once in a process,
        // while several tests create this window.
        static const ATOM kind = registerKind();
        // Created without an owner and not passed to the dialog as one: a modal dialog disables
        // its owner, which would block the click.
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, MAKEINTATOM(kind), L"Tools", WS_POPUP | WS_VISIBLE, 0, 0, 100, 40,
                                  nullptr, nullptr, nullptr, nullptr);
        // The window keeps a pointer into this object, which is why copying is deleted below. It
        // is set before the button exists, so a click cannot find it empty.
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&folder_));
        button_ = CreateWindowExW(0, L"BUTTON", L"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 100, 40, window_,
                                  nullptr, nullptr, nullptr);
    }
    // Destroys the button as well, being a child window. The system lets just the thread that
    // created a window destroy it, so the object must end on the thread that made it.
    ~HostTools() { DestroyWindow(window_); }
    HostTools(const HostTools&) = delete;
    HostTools& operator=(const HostTools&) = delete;

    /// [any thread] As the user does, with the mouse.
    void click() const { SendMessageW(button_, BM_CLICK, 0, 0); }

private:
    static ATOM registerKind() {
        const WNDCLASSW kind{.lpfnWndProc = &handle, .lpszClassName = L"velk.test.HostTools"};
        return RegisterClassW(&kind);
    }

    // Runs on the thread that created the window, whichever thread clicks. A button reports to its
    // parent with WM_COMMAND and its notification code in the high word.
    static LRESULT CALLBACK handle(HWND window, UINT message, WPARAM parameter, LPARAM data) {
        if (message == WM_COMMAND && HIWORD(parameter) == BN_CLICKED)
            reinterpret_cast<const Folder*>(GetWindowLongPtrW(window, GWLP_USERDATA))->makeCurrent();
        return DefWindowProcW(window, message, parameter, data);
    }

    Folder folder_;
    HWND window_ = nullptr;
    HWND button_ = nullptr;
};

// The dialog's thread is the host's, whose other windows take their own clicks meanwhile.
TEST_F(FileDialogs, LeaveADirectoryThatAHostWindowSetMeanwhile) {
    const std::string current = Folder::getCurrent().getPath();
    const Folder hosts(installation.getPath("Host's own"));
    ASSERT_TRUE(hosts.create());
    const HostTools tools(hosts);
    const auto path = installation.write("Elsewhere/bank.xml", "");
    for (const bool opening : {true, false}) {
        // The click moves the host's folder from the dialog's own thread, so the move cannot be
        // told from the dialog's by its thread.
        dialogs.chooseFile(path, [&] { tools.click(); });
        EXPECT_TRUE(opening ? open() : save(File::Overwrite::Silently));
        EXPECT_EQ(Folder::getCurrent().getPath(), hosts.getPath()) << (opening ? "opening" : "saving");
        Folder(current).makeCurrent();
    }
}

// The user types a file that is missing in another folder and accepts, the dialog says so in a box, and the user
// cancels; the host's window may act under the box, since the box runs the thread's messages.
TEST_F(FileDialogs, LeaveTheHostsFolderAfterTheirBoxThatAFileIsMissing) {
    const std::string current = Folder::getCurrent().getPath();
    const Folder hosts(installation.getPath("Host's own")), browsed(installation.getPath("Browsed"));
    ASSERT_TRUE(hosts.create() && browsed.create());
    const HostTools tools(hosts);
    for (const bool hostMoves : {false, true}) {
        // Kept from the first answer, because the second one is given the box and has to close
        // both windows.
        HWND fileDialog = nullptr;
        dialogs.answer([&](HWND dialog) {
            fileDialog = dialog;
            Dialogs::accept(dialog, browsed.getPathOf("missing.xml"));
        });
        dialogs.answer([&](HWND dialog) {
            if (hostMoves) tools.click();
            // The box goes first: it is modal over the file dialog, which takes up its messages
            // again once the box has closed.
            Dialogs::cancel(dialog);
            Dialogs::cancel(fileDialog);
        });
        EXPECT_FALSE(open());
        // Two windows are shown in each run, the dialog and its box, which makes 2 and then 4; an
        // odd number would mean that the box did not appear.
        EXPECT_EQ(dialogs.getShown().size() % 2, 0U) << "the dialog showed its box";
        // Without a move by the host the starting directory must return, although the user had
        // typed a path in another folder.
        EXPECT_EQ(Folder::getCurrent().getPath(), hostMoves ? hosts.getPath() : current)
            << (hostMoves ? "the host moved under the box" : "the host stayed");
        Folder(current).makeCurrent();
    }
}

/// The host's move on another thread just after the dialog's own move, before the dialog's message is handled.
struct MoveJustAfterTheDialog {
    // Static members, since an import can be replaced just by a plain function, which has no
    // object to find its data in. This one receives the real function when the import is
    // redirected.
    static inline decltype(&SetCurrentDirectoryW) realMove = nullptr;
    static inline std::wstring shown, hosts;

    static BOOL WINAPI move(const wchar_t* path) {
        const BOOL isMoved = realMove(path);
        // The exchange empties hosts as it hands the path on. The host's folder is thus used for
        // one move, and the test can see from the empty text that the move took place.
        if (!shown.empty() && Folder(toUtf8(path)) == Folder(toUtf8(shown))) realMove(std::exchange(hosts, {}).c_str());
        return isMoved;
    }
};

TEST_F(FileDialogs, LeaveADirectoryThatTheHostSetJustAfterTheirOwnMove) {
    const std::string current = Folder::getCurrent().getPath();
    const Folder hosts(installation.getPath("Host's own")), browsed(installation.getPath("Browsed"));
    ASSERT_TRUE(hosts.create() && browsed.create());
    // Holds the library loaded, so that the dialog opened below uses the copy whose import was
    // changed.
    const HMODULE system = LoadLibraryW(L"comdlg32.dll");
    test::redirectImport(system, "SetCurrentDirectoryW", MoveJustAfterTheDialog::realMove,
                         &MoveJustAfterTheDialog::move);
    // Set before the dialog opens: as long as shown is empty, the replacement just passes calls
    // through.
    MoveJustAfterTheDialog::shown = toWide(browsed.getPath());
    MoveJustAfterTheDialog::hosts = toWide(hosts.getPath());
    dialogs.answer([&](HWND dialog) {
        Dialogs::showFolder(dialog, browsed.getPath());
        Dialogs::cancel(dialog);
    });
    EXPECT_FALSE(open());
    decltype(&SetCurrentDirectoryW) replaced = nullptr;
    // Puts the real function back before the library is released, so that later dialogs do not run
    // the replacement.
    test::redirectImport(system, "SetCurrentDirectoryW", replaced, MoveJustAfterTheDialog::realMove);
    FreeLibrary(system);
    EXPECT_TRUE(MoveJustAfterTheDialog::hosts.empty()) << "the dialog moved to the folder that it showed";
    EXPECT_EQ(Folder::getCurrent().getPath(), hosts.getPath());
    Folder(current).makeCurrent();
}

/// The other dialog's thread handles a message, and so reads the current directory, just after the first dialog's own
/// move and before that dialog has handled the message that moved it.
struct OtherDialogReadsMidMove {
    static inline decltype(&SetCurrentDirectoryW) realMove = nullptr;
    static inline std::wstring shown;
    // Null except while the first dialog is being moved; atomic, because the test's thread sets it
    // and a dialog's thread reads it.
    static inline std::atomic<HWND> other = nullptr;
    static inline std::atomic<int> reads = 0;

    static BOOL WINAPI move(const wchar_t* path) {
        const BOOL isMoved = realMove(path);
        if (const HWND dialog = other; dialog && Folder(toUtf8(path)) == Folder(toUtf8(shown))) {
            // WM_NULL does nothing by itself, but a send to a window of another thread returns
            // after that thread has handled it. The other dialog has thus dealt with a message
            // while this move is still unfinished.
            SendMessageW(dialog, WM_NULL, 0, 0);
            ++reads;
        }
        return isMoved;
    }
};

// Two instances' dialogs on two host threads, and the host's move while both are open: whichever closes first, the
// host's folder is current afterwards.
TEST_F(FileDialogs, LeaveTheHostsFolderWhenTwoAreOpenAtOnce) {
    const std::string current = Folder::getCurrent().getPath();
    const Folder hosts(installation.getPath("Host's own")), browsed(installation.getPath("Browsed"));
    ASSERT_TRUE(hosts.create() && browsed.create());
    const HMODULE system = LoadLibraryW(L"comdlg32.dll");
    test::redirectImport(system, "SetCurrentDirectoryW", OtherDialogReadsMidMove::realMove,
                         &OtherDialogReadsMidMove::move);
    OtherDialogReadsMidMove::shown = toWide(browsed.getPath());
    for (const bool isFirstClosedFirst : {true, false}) {
        SCOPED_TRACE(isFirstClosedFirst ? "the first closes first" : "the second closes first");
        // Filled in by the queued answers, which leave their dialogs open; the test closes them
        // later in the order of the run.
        std::atomic<HWND> shown[2] = {nullptr, nullptr};
        std::jthread threads[2];
        for (const int which : {0, 1}) {
            // The index is captured by value, since the answer runs on its own time and must keep
            // the number of its dialog.
            dialogs.answer([&, which](HWND dialog) { shown[which] = dialog; });
            threads[which] = std::jthread([&] {
                // Each thread has its own File, because the fixture's would be written by two at
                // once.
                File chosen;
                EXPECT_FALSE(chosen.browseForOpen("", "Open", filters, initial, nullptr));
            });
            // The second dialog is started after the first has shown up, so that each answer goes
            // to the dialog it was queued for.
            ASSERT_TRUE(test::waitFor([&] { return shown[which] && Folder::getCurrent() == initial.getFolder(); }));
        }
        hosts.makeCurrent();
        OtherDialogReadsMidMove::reads = 0;
        // Set around this one move, so that the reads counted below belong to the first dialog's
        // change of folder.
        OtherDialogReadsMidMove::other = shown[1].load();
        Dialogs::showFolder(shown[0], browsed.getPath());
        OtherDialogReadsMidMove::other = nullptr;
        EXPECT_GT(OtherDialogReadsMidMove::reads, 0) << "the second dialog's thread read in the first one's move";
        for (const int which : isFirstClosedFirst ? std::array{0, 1} : std::array{1, 0}) {
            Dialogs::cancel(shown[which]);
            // Waits for the first to finish closing before the second is cancelled, which keeps
            // the two orders distinct.
            threads[which].join();
        }
        EXPECT_EQ(Folder::getCurrent().getPath(), hosts.getPath());
        Folder(current).makeCurrent();
    }
    decltype(&SetCurrentDirectoryW) replaced = nullptr;
    test::redirectImport(system, "SetCurrentDirectoryW", replaced, OtherDialogReadsMidMove::realMove);
    FreeLibrary(system);
}

/// A host's hook that hands each message on as the system may, once with a code below 0, which carries no message.
LRESULT CALLBACK handOnOnceWithoutAMessage(int code, WPARAM sender, LPARAM message) {
    constexpr int kNoAction = -1;
    // A hook given a code below 0 must pass the call on without looking at it. The message pointer
    // is null here, so a hook that reads it regardless would fault.
    CallNextHookEx(nullptr, kNoAction, 0, 0);
    return CallNextHookEx(nullptr, code, sender, message);
}

// The host's hooks of the dialog's thread come before ours once the dialog is open. The system carries on past a fault
// in a hook, so the log tells of it.
TEST_F(FileDialogs, ReadNoMessageWhereTheirHooksAreGivenNone) {
    const std::string current = Folder::getCurrent().getPath();
    const Folder browsed(installation.getPath("Browsed"));
    ASSERT_TRUE(browsed.create());
    bool isHooked = false;
    dialogs.answer([&](HWND dialog) {
        const DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
        // One hook sees messages before the window handles them and the other afterwards, which
        // covers both kinds that may be installed on the thread.
        HHOOK before = SetWindowsHookExW(WH_CALLWNDPROC, &handOnOnceWithoutAMessage, nullptr, thread);
        HHOOK after = SetWindowsHookExW(WH_CALLWNDPROCRET, &handOnOnceWithoutAMessage, nullptr, thread);
        isHooked = before && after;
        // Browses while the hooks are in place, so that the messages of a real move pass through
        // them; they are removed before the dialog closes.
        Dialogs::showFolder(dialog, browsed.getPath());
        UnhookWindowsHookEx(before);
        UnhookWindowsHookEx(after);
        Dialogs::cancel(dialog);
    });
    EXPECT_FALSE(open());
    EXPECT_TRUE(isHooked);
    EXPECT_EQ(Folder::getCurrent().getPath(), current);
    EXPECT_THAT(installation.readLog(), testing::Not(testing::HasSubstr("native exception"))) << "no hook faulted";
}

// The dialog of the explorer's style, with a list of places and a frame to resize it by, as a host's own dialogs have.
TEST_F(FileDialogs, ShowThePlacesAndLetTheUserResize) {
    for (const bool opening : {true, false}) {
        bool showsPlaces = false;
        LONG style = 0;
        dialogs.answer([&](HWND dialog) {
            // Asked while the dialog is open, as its handles end with it. If the control does not
            // exist, GetDlgItem gives null and the window counts as not visible.
            showsPlaces = IsWindowVisible(GetDlgItem(dialog, ctl1));
            style = GetWindowLongW(dialog, GWL_STYLE);
            Dialogs::cancel(dialog);
        });
        EXPECT_FALSE(opening ? open() : save(File::Overwrite::Silently));
        EXPECT_TRUE(showsPlaces) << (opening ? "opening" : "saving");
        EXPECT_TRUE(style & WS_THICKFRAME) << (opening ? "opening" : "saving");
    }
}

TEST_F(FileDialogs, AddTheFiltersExtensionToANameWithoutOne) {
    installation.write("kept.txt", "");
    // The name bank gets xml, the first extension of the first filter. The name kept.txt has an
    // extension already and keeps it, although that filter does not list txt.
    for (const auto& [typed, name] : {std::pair{"bank", "bank.xml"}, {"kept.txt", "kept.txt"}}) {
        dialogs.chooseFile(installation.getPath(typed));
        EXPECT_TRUE(save(File::Overwrite::Silently));
        EXPECT_EQ(file.getPath(), installation.getPath(name));
    }
}

TEST_F(FileDialogs, OverwriteOnlyWithConsent) {
    const File existing(installation.write("bank.xml", "old"));
    // Typed without the extension: the existing bank.xml must be noticed although the typed name
    // itself does not exist.
    const auto typed = installation.getPath("bank");

    dialogs.chooseFile(typed);
    // Answers the question that follows the file dialog, so it is queued second.
    dialogs.press(Button::Cancel);
    const auto declined = save(File::Overwrite::Ask);
    EXPECT_FALSE(declined);
    // A refused overwrite reports the number of filters, 3, which is one past the last index and
    // differs from the -1 of a cancelled dialog.
    EXPECT_EQ(declined.filter, std::ssize(filters));
    EXPECT_EQ(file, before);
    EXPECT_EQ(dialogs.getTexts().back(), "'" + typed + "' already exists.  Overwrite?");

    dialogs.chooseFile(typed);
    dialogs.press(Button::Ok);
    EXPECT_TRUE(save(File::Overwrite::Ask));
    // With consent the file receives the completed path, ending in xml.
    EXPECT_EQ(file, existing);
}

}  // namespace
}  // namespace velk
