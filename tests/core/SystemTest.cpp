#include "core/System.h"

#include "core/Guarded.h"
#include "support/ChildProcess.h"
#include "support/MissionTest.h"
#include "support/NativeFault.h"
#include "support/Wait.h"

#include <chrono>
#include <gmock/gmock.h>
#include <optional>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>
#include <windows.h>

namespace velk {
namespace {

using testing::HasSubstr;
using Button = test::Dialogs::Button;
using SystemServices = test::MissionTest;

TEST_F(SystemServices, QuestionsAnswerWhatTheUserPressed) {
    for (const Button button : {Button::Ok, Button::Cancel, Button::Yes, Button::No}) dialogs.press(button);
    dialogs.answer([](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); });

    EXPECT_FALSE(System::userDeclinesOkCancel("Überschreiben?"));
    EXPECT_TRUE(System::userDeclinesOkCancel("2"));
    EXPECT_EQ(System::askYesNoCancel("3"), System::Answer::Yes);
    EXPECT_EQ(System::askYesNoCancel("4"), System::Answer::No);
    EXPECT_EQ(System::askYesNoCancel("5"), System::Answer::Cancel);

    ASSERT_EQ(dialogs.getShown().size(), 5u);
    EXPECT_EQ(dialogs.getShown()[0].caption, "Corvane Equalizer");
    EXPECT_EQ(dialogs.getShown()[0].text, "Überschreiben?");
}

TEST_F(SystemServices, AFatalErrorIsLoggedAndShownAndLeavesTheHostRunning) {
    System::fatalError("100%s broken", GeneralError("here", "why"));

    EXPECT_THAT(dialogs.getTexts(), testing::ElementsAre("100%s broken\n\nCorvane Equalizer will exit."));
    EXPECT_THAT(installation.readLog(),
                testing::AllOf(HasSubstr("!! why [EGEN] at here\n"), HasSubstr("100%s broken\n")));
    EXPECT_FALSE(test::pumpMessages()) << "a request to quit would end the host";
}

constexpr unsigned long kReachedTheNextHandler = 43;
constexpr unsigned long kNumberNeverCameBack = 44;
constexpr auto kLongestChild = std::chrono::seconds(20);
using Exit = std::optional<unsigned long>;

constexpr DWORD kMicrosoftCppException = 0xE06D7363;
constexpr DWORD kThreadNaming = 0x406D1388;

void startFaultingChild(bool isStartedTwice = true) {
    Mission::setPluginInfo(std::make_unique<test::TestPluginInfo>());
    Mission::getInstance().start();
    if (isStartedTwice) System::initialize();  // as a second start of the adjustments would
}

/// Ends the child, if the fault reaches a handler that was installed after the translator.
void faultInsideACall(void (*fault)() = test::violateAccess) {
    test::exitAtAccessViolation(kReachedTheNextHandler);
    runGuarded("a call", fault);
}

/// Continues after the exceptions that a host would catch in its own code.
LONG CALLBACK catchAsTheHostWould(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    return code == kMicrosoftCppException || code == kThreadNaming ? EXCEPTION_CONTINUE_EXECUTION
                                                                   : EXCEPTION_CONTINUE_SEARCH;
}

/// A probe of a pointer, which the system answers by catching an access violation, a C++ exception of another
/// compiler and the naming of a thread for a debugger, each raised and handled by the host.
void raiseWhatTheHostHandles() {
    void* const page = VirtualAlloc(nullptr, 1, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    EXPECT_TRUE(IsBadReadPtr(page, 1));
    RaiseException(kMicrosoftCppException, 0, 0, nullptr);
    RaiseException(kThreadNaming, 0, 0, nullptr);
}

TEST(FaultingChild, DISABLED_InsideACallOnTheStartingThread) {
    startFaultingChild();
    faultInsideACall();
}

// Such a fault comes at the target's address, outside our code.
TEST(FaultingChild, DISABLED_CallingThroughANullPointer) {
    startFaultingChild();
    faultInsideACall([] { test::callNowhere(true); });
}

TEST(FaultingChild, DISABLED_CallingThroughADanglingPointer) {
    startFaultingChild();
    faultInsideACall([] { test::callNowhere(false); });
}

// The stack pointer lies outside the thread's stack, where what it points at may not be read.
TEST(FaultingChild, DISABLED_JumpingNowhereFromAStackOfItsOwn) {
    startFaultingChild();
    faultInsideACall([] { test::jumpNowhereFromAStackOfItsOwn(); });
}

TEST(FaultingChild, DISABLED_InsideACallOnAnotherThread) {
    startFaultingChild();
    std::thread([] { faultInsideACall(); }).join();
}

TEST(FaultingChild, DISABLED_AfterAFailedStart) {
    startFaultingChild(false);
    ASSERT_FALSE(Mission::getInstance().isStarted());
    faultInsideACall();
}

TEST(FaultingChild, DISABLED_OnAThreadThatGetsTheStartersNumber) {
    DWORD starterNumber = 0;
    std::thread([&starterNumber] {
        startFaultingChild();
        starterNumber = GetCurrentThreadId();
    }).join();
    constexpr int kTries = 5000;
    for (int tries = 0; tries < kTries; ++tries)
        std::thread([starterNumber] {
            if (GetCurrentThreadId() == starterNumber) faultInsideACall();
        }).join();
    ExitProcess(kNumberNeverCameBack);
}

TEST(FaultingChild, DISABLED_RaisingWhatIsNoFaultOfOurs) {
    startFaultingChild();
    AddVectoredExceptionHandler(0, &catchAsTheHostWould);
    raiseWhatTheHostHandles();
    // Under a call of ours, as when the host answers it, or runs its window procedures under our box or menu.
    runGuarded("a call", raiseWhatTheHostHandles);
    EXPECT_FALSE(runGuarded("a call", [] { throw std::runtime_error("thrown to be caught"); }));
}

/// The child's exit code, and the lines that the translator left in its log.
std::pair<Exit, int> runFaultingChild(const test::Installation& installation, const std::string& child) {
    const test::ChildProcess process("FaultingChild.DISABLED_" + child);
    const auto exitCode = process.waitForExit(kLongestChild);
    return {exitCode, installation.countLogLines("| caught native exception, ignoring")};
}

TEST(NativeExceptions, AreLoggedOnlyForAFaultInsideACallOnTheThreadThatStarted) {
    const test::Installation installation;
    for (const auto& [child, exitCode, lines] :
         {std::tuple{"InsideACallOnTheStartingThread", Exit(kReachedTheNextHandler), 1},
          {"CallingThroughANullPointer", Exit(kReachedTheNextHandler), 1},
          {"CallingThroughADanglingPointer", Exit(kReachedTheNextHandler), 1},
          {"JumpingNowhereFromAStackOfItsOwn", Exit(kReachedTheNextHandler), 0},
          {"InsideACallOnAnotherThread", Exit(kReachedTheNextHandler), 0},
          {"RaisingWhatIsNoFaultOfOurs", Exit(0), 0}}) {
        EXPECT_EQ(runFaultingChild(installation, child), std::pair(exitCode, lines)) << child;
        EXPECT_THAT(installation.readLog(), HasSubstr("Low-fragmentation heap")) << "the " << child << " started";
    }
}

TEST(NativeExceptions, AreNotLoggedOnAThreadThatGetsTheNumberOfTheOneThatStartedAfterItEnded) {
    const test::Installation installation;
    const auto [exitCode, lines] = runFaultingChild(installation, "OnAThreadThatGetsTheStartersNumber");
    if (exitCode == kNumberNeverCameBack) GTEST_SKIP() << "no new thread got the number of the one that had ended";
    EXPECT_EQ(exitCode, kReachedTheNextHandler);
    EXPECT_EQ(lines, 0);
}

TEST(NativeExceptions, AreNotLoggedAfterAFailedStart) {
    const test::Installation installation;
    installation.writeResource("Resources.xml", "damaged");
    EXPECT_EQ(runFaultingChild(installation, "AfterAFailedStart"), std::pair(Exit(kReachedTheNextHandler), 0));
    EXPECT_THAT(installation.readLog(), HasSubstr("Error loading resources")) << "the start failed";
}

// Without a file the logger writes to the debugger, which the system does by raising an exception of its own. A
// translator that came back into itself would never end.
TEST(NativeExceptions, AreLoggedToTheDebuggerWithoutComingBackIntoTheHandler) {
    const test::Installation installation;
    installation.write("LocalData/Quorl/Corvane Equalizer.log/a folder in the way", "");
    const test::ChildProcess child("FaultingChild.DISABLED_InsideACallOnTheStartingThread");
    EXPECT_EQ(child.waitForExit(kLongestChild), kReachedTheNextHandler);
}

TEST_F(SystemServices, CursorKindsShareTheSystemsShapes) {
    using enum System::Cursor;
    for (const auto& [kind, shape] : {std::pair{Move, IDC_SIZEALL},
                                      {ResizeRight, IDC_SIZEWE},
                                      {ResizeTop, IDC_SIZENS},
                                      {Hand, IDC_HAND},
                                      {Wait, IDC_WAIT},
                                      {System::Cursor{8}, IDC_ARROW}}) {
        System::setCursor(kind);
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, shape)) << static_cast<int>(kind);
    }
}

TEST_F(SystemServices, VersionsFallIntoClasses) {
    using enum System::OSVersion;
    EXPECT_EQ(System::classifyOSVersion(4, 10), WindowsNT);
    EXPECT_EQ(System::classifyOSVersion(5, 0), Windows2000);
    EXPECT_EQ(System::classifyOSVersion(5, 1), WindowsXP);
    EXPECT_EQ(System::classifyOSVersion(5, 2), WindowsXP64);
    EXPECT_EQ(System::classifyOSVersion(6, 1), WindowsVista);
    EXPECT_EQ(System::classifyOSVersion(10, 0), WindowsXP);
}

}  // namespace
}  // namespace velk
