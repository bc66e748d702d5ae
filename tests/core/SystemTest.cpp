#include "core/System.h"

#include "support/ChildProcess.h"
#include "support/MissionTest.h"
#include "support/NativeFault.h"
#include "support/Wait.h"

#include <gmock/gmock.h>
#include <thread>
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

void startFaultingChild() {
    Mission::setPluginInfo(std::make_unique<test::TestPluginInfo>());
    Mission::getInstance().start();
    System::initialize();  // as a second start of the adjustments would
    test::exitAtAccessViolation(kReachedTheNextHandler);
}

TEST(FaultingChild, DISABLED_OnTheStartingThread) {
    startFaultingChild();
    test::violateAccess();
}

TEST(FaultingChild, DISABLED_OnAnotherThread) {
    startFaultingChild();
    std::thread(test::violateAccess).join();
}

TEST(NativeExceptions, AreLoggedOnlyOnTheThreadThatStartedAndGoOnToTheNextHandler) {
    const test::Installation installation;
    for (const auto& [child, lines] :
         {std::pair{"FaultingChild.DISABLED_OnTheStartingThread", 1}, {"FaultingChild.DISABLED_OnAnotherThread", 0}}) {
        EXPECT_THAT(test::runInChild(child), testing::Optional(kReachedTheNextHandler)) << child;
        EXPECT_THAT(installation.readLog(), HasSubstr("Low-fragmentation heap")) << "the child started";
        EXPECT_EQ(installation.countLogLines("| caught native exception, ignoring"), lines) << child;
    }
}

// Without a file the logger writes to the debugger, which the system does by raising an exception of its own.
TEST(NativeExceptions, AreLoggedToTheDebuggerWithoutComingBackIntoTheHandler) {
    const test::Installation installation;
    installation.write("LocalData/Quorl/Corvane Equalizer.log/a folder in the way", "");
    EXPECT_THAT(test::runInChild("FaultingChild.DISABLED_OnTheStartingThread"),
                testing::Optional(kReachedTheNextHandler));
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
