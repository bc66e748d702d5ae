/*
 * Builds editors from snippets of the controls file and checks the resulting tree, its painting
 * order and the way errors are reported. openEditor() wraps a snippet, writes it and opens the
 * window; control() and probe() then find the results by their id and index. Faulty entries,
 * damaged files and odd preferences are followed into the log and the dialogs.
 */
#include "controls/panels/ControlText.h"
#include "core/DialogText.h"
#include "gui/Probe.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using EditorBuilderTest = ProbeTest;

TEST_F(EditorBuilderTest, AHigherZOrderLiesUnderneathAndEqualOnesKeepTheirOrder) {
    // Painting runs from the highest order to the lowest, and so does the index: green is 0, blue
    // 1 and red, on top, 2. Blue covers green because it comes later at the same order. The entry
    // without a class is skipped together with its child, so there is no index 3.
    openEditor(R"(
        <c class="Probe" id="x" zorder="10" width="10" height="10" background="#ff0000"/>
        <c class="Probe" id="x" zorder="200" width="30" height="10" background="#00ff00"/>
        <c class="Probe" id="x" zorder="200" width="20" height="10" background="#0000ff"/>
        <c id="classless"><controls><c class="Probe" id="x"/></controls></c>)",
               {120, 40});
    EXPECT_EQ(editor().getRect(), Rect(0, 0, 120, 40));
    EXPECT_EQ(user->getPixel({5, 5}), 0xFF0000u);
    EXPECT_EQ(user->getPixel({15, 5}), 0x0000FFu);
    EXPECT_EQ(editor().findControlAt({25, 5}), &control("x", 0));
    EXPECT_EQ(editor().findControl("x", 3), nullptr);
}

TEST_F(EditorBuilderTest, ACloneJoinsTheTreeAndTheListWithItsChildren) {
    openEditor(R"(<c class="Container" id="panel" width="20" height="20"><controls>
                      <c class="Probe" id="lamp" parameter="On" width="20" height="20"/>
                  </controls></c>)");
    editor().cloneControl(&control("panel"))->moveBy({50, 0});
    // The colour is set through the parameter, after cloning. The clone's lamp at x = 50 turns
    // green only if it was entered in the editor's list and not just in the tree.
    editor().setIndicatorColorFor(&parameter("On"), Color::green);
    EXPECT_EQ(control("lamp", 1).getParent(), &control("panel", 1));
    EXPECT_EQ(user->getPixel({54, 4}), 0x00FF00u);
    // The root has no parent that could take a copy.
    EXPECT_EQ(editor().cloneControl(editor().getRootControl()), nullptr);
}

TEST_F(EditorBuilderTest, TheTextDisplayStartsWithTheProductsNameAndVersion) {
    openEditor(R"(<c class="Text" id="special::textdisplay" width="200" height="20"/>)");
    EXPECT_EQ(control<ControlText>("special::textdisplay").getText(),
              Mission::getPluginInfo().getProductName() + " 1.0.2");
}

TEST_F(EditorBuilderTest, ATypeThatIsUnknownOrCannotShowItsParameterIsLoggedAndThrown) {
    // Has the editor create its meters before the build fails, which gives the process() call at
    // the end something to stumble over.
    Mission::getUserPreferences().setBool("ShowCPUMeters", true);
    // Names are case-sensitive, so "button" is unknown. The message shows the parameter's value
    // type in angle brackets, or nothing between them if the entry has no parameter.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<c class="button" parameter="On"/>)", "Unknown control type button<bool>"},
        {R"(<c class="PopupMenu"/>)", "Unknown control type PopupMenu<>"},
        {R"(<c class="Container"><controls><c class="None"/></controls></c>)", "Unknown control type None<>"},
    };
    for (const auto& [entry, message] : cases) {
        EXPECT_THAT([&] { openEditor(entry); }, testing::ThrowsMessage<ErrorNoSuchControlType>(message));
        EXPECT_THAT(installation.readLog(), HasSubstr(message));
    }
    // The meters of the editor that failed are no longer the plug-in's.
    host->process({{0.0f}, {0.0f}});
}

TEST_F(EditorBuilderTest, AMissingOrDamagedFileIsReportedAndLeavesAnEmptyEditorThatOpens) {
    // The first round finds no controls file; the second finds one cut off after 170 characters.
    // Each has to raise its own dialog, hence two texts.
    for (const bool damaged : {false, true}) {
        if (damaged) installation.writeResource("Controls.xml", makeControls("<c class=").substr(0, 170));
        openEditor();
        user->click({5, 5}, {}, host::Button::Right);
        EXPECT_TRUE(editor().isOpen());
        EXPECT_THAT(editor().getControls(), IsEmpty());
    }
    const std::string& text = getErrorTexts().loadingControls;
    EXPECT_THAT(dialogs.getTexts(), ElementsAre(text, text));
    EXPECT_THAT(installation.readLog(), HasSubstr("Failed to import file"));
}

TEST_F(EditorBuilderTest, PreferencesApplyUnlessTheyMakeNoSense) {
    Preferences& preferences = Mission::getUserPreferences();
    // 25 frames a second give 1000 / 25 = 40 ms.
    preferences.setInt("EditorRedrawRate", 25);
    preferences.setInt("KnobMode", 2);
    EXPECT_EQ(openEditor("").getRedrawPeriod(), 40);
    EXPECT_EQ(editor().getKnobMode(), KnobMode::CircularRelative);

    // A rate of 0 has no period, so it falls back to 83 ms. The modes end at 2, so 3 falls back to
    // Linear.
    preferences.setInt("EditorRedrawRate", 0);
    preferences.setInt("KnobMode", 3);
    preferences.setBool("ShowEditor", false);
    EXPECT_EQ(openEditor("").getRedrawPeriod(), 83);
    EXPECT_EQ(editor().getKnobMode(), KnobMode::Linear);
    EXPECT_THAT(installation.readLog(), HasSubstr("ignoring the preference EditorRedrawRate"));
    EXPECT_THAT(editor().getControls(), IsEmpty());
    EXPECT_TRUE(editor().isOpen());
}

}  // namespace
}  // namespace velk::test
