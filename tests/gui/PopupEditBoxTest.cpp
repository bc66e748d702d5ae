/*
 * Drives a modal edit box over a live editor and checks the two results a caller gets: the
 * returned bool and the string passed in. The user's part is handed to popups before show() is
 * called, because show() returns only once the box has ended. The fixture's text carries over from
 * one show() to the next within a test, so each box opens with what the last one left.
 */
#include "gui/PopupEditBox.h"

#include "gui/WindowClass.h"
#include "support/EditorTest.h"
#include "support/Wait.h"

#include <windows.h>

namespace velk::test {
namespace {

class PopupEditBoxTest : public EditorTest {
protected:
    PopupEditBoxTest() { openEditor(""); }

    bool show() { return PopupEditBox(&editor()).show({20, 20, 160, 22}, "Gain", text, "dB"); }

    std::string text = "1.5";
};

TEST_F(PopupEditBoxTest, EnterGivesWhatWasTypedUpToTheLimit) {
    const std::pair<std::string, std::string> cases[] = {
        {"-3 \u00b5", "-3 \u00b5"}, {"", ""}, {std::string(70, 'x'), std::string(64, 'x')}};
    for (const auto& [typed, result] : cases) {
        const std::string before = text;
        popups.enter(typed);
        EXPECT_TRUE(show());
        EXPECT_EQ(popups.getEditBox(), (Popups::EditBox{"Gain", before, "dB"}));
        EXPECT_EQ(text, result);
    }
}

TEST_F(PopupEditBoxTest, EveryOtherWayOutLeavesTheTextAndEnablesTheEditorAgain) {
    // Escape after a typed 9, a click on the editor's parent, and loss of focus; the 9 must not
    // reach text.
    const std::function<void(HWND)> waysOut[] = {
        [](HWND field) { host::ScriptedUser::type(field, "9\x1b"); },
        [&](HWND) { PostMessageW(GetParent(user->getWindow()), WM_LBUTTONDOWN, 0, 0); },
        [](HWND field) { SendMessageW(field, WM_KILLFOCUS, 0, 0); },
    };
    for (const auto& wayOut : waysOut) {
        popups.answerEditBox([&](HWND field) {
            EXPECT_FALSE(IsWindowEnabled(user->getWindow()));
            wayOut(field);
        });
        EXPECT_FALSE(show());
        EXPECT_EQ(text, "1.5");
        EXPECT_TRUE(IsWindowEnabled(user->getWindow()));
    }
}

TEST_F(PopupEditBoxTest, AClickInsideDoesNotEndTheInput) {
    popups.answerEditBox([](HWND field) {
        // Posted rather than sent, so the click arrives through the message queue while the box is
        // open, at a point inside the field.
        PostMessageW(field, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
        host::ScriptedUser::type(field, "7\r");
    });
    EXPECT_TRUE(show());
    EXPECT_EQ(text, "7");
}

TEST_F(PopupEditBoxTest, ARequestToQuitStillReachesTheHost) {
    popups.answerEditBox([](HWND field) { PostMessageW(field, WM_QUIT, 0, 0); });
    EXPECT_FALSE(show());
    EXPECT_TRUE(pumpMessages());
}

TEST_F(PopupEditBoxTest, ItsWindowClassGoesWithTheBoxAndAClosedEditorShowsNone) {
    popups.answerEditBox([](HWND field) {
        EXPECT_TRUE(WindowClass::isRegistered(L"Quorl PopupEditBox"));
        host::ScriptedUser::type(field, "\r");
    });
    EXPECT_TRUE(show());
    EXPECT_FALSE(WindowClass::isRegistered(L"Quorl PopupEditBox"));

    editor().close();
    popups.enter("7");
    EXPECT_FALSE(show());
}

}  // namespace
}  // namespace velk::test
