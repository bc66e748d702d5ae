/*
 * Tests the controls that choose an entry of a list parameter: buttons that step through it and a
 * popup menu that offers it. Each test shows a control, acts as the user and then compares the
 * parameter's text, the recorded edits, the menu or the frame drawn. Most use "Band", whose
 * entries are Low, Mid and High at 0, 0.5 and 1.
 */
#include "WidgetTest.h"

namespace velk::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ChoiceControls : public WidgetTest {
protected:
    ChoiceControls() {
        addStrip("two", 2);
        addStrip("three", 3);
        addStrip("five", 5);
    }

    [[nodiscard]] std::string getBand() const { return parameter("Band").getText(); }
};

TEST_F(ChoiceControls, AButtonStepsRoundTheListAndShowsTheEntrysFrame) {
    for (const auto& [keys, firstFrame] : {std::pair(R"(class="Button" handle="three" width="20" height="20")", 0),
                                           std::pair(R"(class="ButtonChoice" handle="five" width="20")", 2)}) {
        show(std::string(R"(parameter="Band" )") + keys);
        // From entry 0, three clicks lead to 1, 2 and round to 0, so the second control starts
        // where the first did. ButtonChoice shows them as the frames 3, 4 and 2 of its five.
        for (const int index : {1, 2, 0}) {
            user->click(kInside);
            EXPECT_EQ(user->takeEdits(), gestureOn("Band")) << keys;
            EXPECT_EQ(getFrameAt(), firstFrame + index) << keys;
        }
    }
}

TEST_F(ChoiceControls, LeavingAHeldButtonTakesItsStepBack) {
    show(R"(class="Button" parameter="Band" width="20" height="20")");
    set("Band", 1.0f);
    // The press steps from High, the last entry, round to Low. Leaving restores High, and coming
    // back applies the step again. After the release the step is final, so the last move outside
    // changes nothing.
    user->press(kInside);
    EXPECT_EQ(getBand(), "Low");
    user->moveTo(kOutside);
    EXPECT_EQ(getBand(), "High");
    user->moveTo(kInside);
    user->release(kInside);
    user->moveTo(kOutside);
    EXPECT_EQ(getBand(), "Low");
}

TEST_F(ChoiceControls, ARightClickStepsOnce) {
    show(R"(class="Button" parameter="Band" width="20" height="20")");
    user->click(kInside, {}, host::Button::Right);
    // One step from Low; a second one on release would give High.
    EXPECT_EQ(getBand(), "Mid");
    EXPECT_EQ(popups.getMenuCount(), 0);
}

TEST_F(ChoiceControls, AListOfTextsWorksLikeAnyOther) {
    show(R"(class="Button" parameter="Word" width="40" height="40")");
    user->click(kInside);
    EXPECT_EQ(parameter("Word").getText(), "No");
    EXPECT_EQ(user->getPixel({135, 185}), 0xFF7F00u);

    show(R"(class="PopupMenu" parameter="Word" width="40" height="40")");
    // The space is part of the menu's line: those of Band read "High dB", and here nothing follows
    // it.
    popups.choose("Yes ");
    user->click(kInside);
    EXPECT_EQ(parameter("Word").getText(), "Yes");
}

TEST_F(ChoiceControls, APopupOffersEveryEntryAndLetsGoOfTheMouse) {
    show(R"(class="PopupMenu" parameter="Band" handle="three")");
    for (const auto& [button, entry] : {std::pair(host::Button::Left, "High"), std::pair(host::Button::Right, "Mid")}) {
        popups.choose(std::string(entry) + " dB");
        user->press(kInside, {}, button);
        // Checked before the release, since the choice is made on the press. The control must not
        // hold the mouse any more by then, though the button is still down.
        EXPECT_EQ(getBand(), entry);
        EXPECT_EQ(user->takeEdits(), gestureOn("Band"));
        EXPECT_EQ(editor().getCapturedControl(), nullptr);
        user->release(kInside, {}, button);
    }
    EXPECT_EQ(popups.getMenuCount(), 2);

    // No choice is prepared this time, so the menu closes without one: the entry stays Mid and no
    // edit is recorded.
    user->click(kInside);
    EXPECT_THAT(popups.getMenu(), ElementsAre("Low dB", "Mid dB [x]", "High dB"));
    EXPECT_EQ(getBand(), "Mid");
    EXPECT_THAT(user->takeEdits(), IsEmpty());
}

TEST_F(ChoiceControls, APopupShowsTextWhereItsFramesRunOut) {
    const auto showsWhiteText = [this] {
        // The lowest byte is blue. White text has it above 0x80, while an orange such as 0xFF7F00
        // has 0 there and does not count.
        return std::ranges::any_of(user->capture().pixels, [](std::uint32_t pixel) { return (pixel & 0xFF) > 0x80; });
    };
    show(R"(class="PopupMenu" parameter="Band" handle="two" width="60" height="20")");
    set("Band", 0.5f);
    EXPECT_EQ(getFrameAt(), 1);
    EXPECT_FALSE(showsWhiteText());
    set("Band", 1.0f);
    // The value 1 is entry 2, but the strip has only the frames 0 and 1, so the entry's text
    // appears instead.
    EXPECT_TRUE(showsWhiteText());

    show(R"(class="PopupMenu" parameter="Band" handle="two" displaychoice="false")");
    // Band is still at its last entry, yet the first frame is shown, because the choice is not to
    // be displayed.
    EXPECT_EQ(getFrameAt(), 0);
}

TEST_F(ChoiceControls, AnEmptyListOrANumberInPlaceOfAListDoesNothing) {
    for (const char* type : {"Button", "ButtonChoice", "PopupMenu"}) {
        show(formatString(R"(class="%s" parameter="Nothing" handle="three" width="20" height="20")", type));
        user->click(kInside);
        user->tick();
        // With no entries there is nothing to step to, and the index must stay 0.
        EXPECT_EQ(parameter<ParameterChoice>("Nothing").getIndex(), 0u) << type;
    }
    show(R"(class="PopupMenu" parameter="Count" handle="three")");
    user->click(kInside);
    EXPECT_EQ(getFrameAt(), -1);
    EXPECT_EQ(popups.getMenuCount(), 0);
}

TEST_F(ChoiceControls, AHandleWithoutFramesIsIgnoredAndLogged) {
    addBitmap(
        "low", {20, 20}, [](Point) { return Pixel{0xFFFFFFFF}; }, R"(top="-20" bottom="0")");
    show(R"(class="Button" parameter="Band" handle="low" width="40" height="40")");
    set("Band", 1.0f);
    // The bitmap is white, so this colour shows that it was not drawn. It is the one that the
    // button without a handle has in the test of the list of texts.
    EXPECT_EQ(user->getPixel({135, 185}), 0xFF7F00u);
    EXPECT_THAT(installation.readLog(), HasSubstr("ignoring handle \"low\""));
}

}  // namespace
}  // namespace velk::test
