/*
 * Tests the controls that lead out of the editor or talk about the plugin: a link, the maker's
 * logo with its troubleshooting menu, and the credits panel. The link test watches for a file that
 * a script leaves behind. The menu tests look at the scripted popups, the dialog texts and the
 * user preferences, where the switches are stored. The credits tests follow one panel through
 * ticks and clicks by the colour of chosen pixels.
 */
#include "WidgetTest.h"
#include "controls/panels/ControlAboutScreen.h"
#include "core/DialogText.h"
#include "core/bus/ControlMessage.h"
#include "core/diagnostics/MiniDumper.h"
#include "support/Files.h"
#include "support/Wait.h"

namespace velk::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

using Links = WidgetTest;

TEST_F(Links, APressGoesToTheShellAndSwitchesNothing) {
    const std::string script = installation.getPath("link.bat");
    const File mark(installation.getPath("opened"));
    // The script's output is redirected to the mark, so the file comes into being when the script
    // has run.
    writeFile(script, "@echo > \"" + mark.getPath() + "\"\r\n");
    show(R"(class="URL" parameter="Power" width="20" height="20" url=")" + script + '"');
    user->click(kInside);
    // The shell starts the script as a separate process, hence the wait.
    EXPECT_TRUE(waitFor([&] { return mark.exists(); }));
    EXPECT_EQ(get("Power"), 0.0f);
}

TEST_F(Links, TheMakersMenuSwitchesTheMetersAndOffersADumpThatIsThere) {
    constexpr auto kCrashReport = "Troubleshooting > Submit online crash report...";
    show(R"(class="Quorl" parameter="Power" width="20" height="20")");
    // The menu is recorded as it opens, before the chosen command acts. The first pass therefore
    // shows no tick and turns the meters on, the second shows the tick and turns them off, and the
    // third is bare again.
    for (const std::string mark : {"", " [x]", ""}) {
        popups.choose("Troubleshooting > Enable CPU meters");
        user->click(kInside, {}, host::Button::Right);
        // The match is exact, so it also shows that no crash report is offered while there is no
        // dump.
        EXPECT_THAT(popups.getMenu(), ElementsAre("Troubleshooting", "Troubleshooting > Enable CPU meters" + mark));
        EXPECT_THAT(dialogs.getTexts().back(), StartsWith("Please close and re-open"));
    }

    writeFile(MiniDumper::getDumpFile().getPath(), "dump");
    user->click(kInside, {}, host::Button::Right);
    EXPECT_THAT(popups.getMenu(), testing::Not(testing::Contains(kCrashReport))) << "no server is set";
    // A dump alone is not enough; the entry appears once both the host and the domain are set.
    Mission::getUserPreferences().setString("CrashReportHost", "127.0.0.1");
    Mission::getUserPreferences().setString("CrashReportDomain", "crashes.example");
    user->click(kInside, {}, host::Button::Right);
    EXPECT_THAT(popups.getMenu(), testing::Contains(kCrashReport));
}

TEST_F(Links, TheMakerAndTheBackgroundObeyTheTroubleshootingCommandsThatTheyDoNotOffer) {
    openEditor(R"(<logo class="Quorl" id="logo" width="20" height="20"/>
                  <back class="Background" id="back" y="50" width="20" height="20"/>)");
    const auto perform = [&](std::string_view id, int command) {
        // Sends the command straight to the control, without a menu, since these two do not list
        // it.
        return control(id).receive(ControlMessage(&editor(), ControlCode::MenuCommand, Point(), command));
    };
    const Preferences& preferences = Mission::getUserPreferences();
    // Each control's codes: the CPU meters, the diagnostics and the crash report.
    for (const auto& [id, first] : {std::pair("logo", 2001), std::pair("back", 1004)}) {
        SCOPED_TRACE(id);
        // Each command flips its preference. The second pass switches both off again, so the next
        // control starts from the same state.
        for (const bool on : {true, false}) {
            EXPECT_TRUE(perform(id, first + 1));
            EXPECT_EQ(preferences.getBool("SubmitDiagnostics"), on);
            EXPECT_TRUE(perform(id, first));
            EXPECT_EQ(preferences.getBool("ShowCPUMeters"), on);
            EXPECT_THAT(dialogs.getTexts().back(), StartsWith("Please close and re-open"));
        }
        EXPECT_TRUE(perform(id, first + 2));
        EXPECT_EQ(dialogs.getTexts().back(), getDialogTexts().crashReportFailed.alternative) << "no server is set";
    }
}

// The button and the panel share one parameter, so a click on the button opens the panel. The
// trigger inside it spans {300, 200} to {320, 220}, and kPanel is its centre.
class AboutScreen : public WidgetTest {
protected:
    static constexpr Point kButton{10, 10};
    static constexpr Point kPanel{310, 210};

    AboutScreen() {
        openEditor(R"(<open class="Button" parameter="Power" width="20" height="20"/>
                      <about class="About" id="about" parameter="Power" width="400" height="300" background="#0000ff">
                          <text x="20" y="40" width="300" height="80"/>
                          <trigger x="300" y="200" width="20" height="20" background="#00ff00"/>
                      </about>)");
    }

    ControlAboutScreen& about(int n = 0) const { return control<ControlAboutScreen>("about", n); }

    void fadeIn() {
        // Enough ticks for the fade to finish, which the first test confirms by finding no redraw
        // pending.
        for (int paint = 0; paint < 55; ++paint) user->tick();
    }
};

TEST_F(AboutScreen, ItFadesInComesToRestAndGoesAtAClickEveryTime) {
    // The second round shows that closing also rewinds the fade: the panel must start almost
    // transparent again and not at full blue.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(user->getPixel(kOutside), 0u);
        user->click(kButton);
        EXPECT_LT(user->getPixel(kOutside), 0x10u);
        fadeIn();
        EXPECT_EQ(user->getPixel(kOutside), 0xFFu);
        EXPECT_FALSE(about().isRedrawPending());
        user->click(kOutside);
    }
}

TEST_F(AboutScreen, AClickOnTheInnerPanelTogglesOnlyThatAndEachCloneHasItsOwn) {
    set("Power", 1.0f);
    fadeIn();
    // Cloned while the inner panel still shows. Three clicks then leave the original's panel
    // hidden, so a state shared by both would make the last check fail.
    const auto clone = about().clone();
    for (const auto color : {0x00FF00u, 0x0000FFu, 0x00FF00u}) {
        EXPECT_EQ(user->getPixel(kPanel), color);
        user->click(kPanel);
    }
    EXPECT_TRUE(clone->getChildren().front()->hasFlags(ControlFlag::Visible));
}

TEST_F(AboutScreen, TheCreditsFollowTheSkin) {
    EXPECT_THAT(about().getText(), StartsWith("Corvane Equalizer 1.0.2\n"));
    installation.writeResource("Skins/Night/info.xml", "<dict file-format='0.7' author='Ada'/>");
    // The folder is new, so the skins have to be read again before this one can be chosen.
    Mission::getResources()->loadSkins();
    Mission::getResources()->setSkin("Night");
    user->tick();
    EXPECT_THAT(about().getText(), HasSubstr("Ada"));
}

}  // namespace
}  // namespace velk::test
