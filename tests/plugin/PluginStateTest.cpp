/*
 * Checks the plug-in's state as a whole: the current program and its parameter, tunings, saved
 * banks, files and the default presets. A common path is to change something, save the bank as
 * text, start the plug-in afresh and read the text back, since a fresh plug-in shows that the text
 * itself carries the state. The current directory belongs to the whole process, so tests that
 * change it put it back.
 */
#include "core/Text.h"
#include "core/bus/MidiMessage.h"
#include "plugin/GainTest.h"
#include "sampler/Tuning.h"
#include "storage/File.h"
#include "support/Recorder.h"
#include "support/Wait.h"

#include <gmock/gmock.h>
#include <thread>

namespace velk::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class PluginStateTest : public GainTest {
protected:
    long getProgramParameter() const { return settings().getLong({"CurrentProgram"}); }
};

TEST_F(PluginStateTest, AProgramChangeIsAnnouncedOnceHoweverItComes) {
    Recorder recorder(plugin());
    plugin().setCurrentProgram(1);
    EXPECT_EQ(at(kGain).getFloat(), 0.5f);
    EXPECT_EQ(getProgramParameter(), 1);
    // The program can be changed through its parameter as well. Either way sets the other, but
    // must not announce the change a second time.
    settings().setLong({"CurrentProgram"}, 2, Source::Editor);
    EXPECT_EQ(at(kGain).getFloat(), 2.0f);
    plugin().receive(MidiMessage(nullptr, 192, 0.0f, 0));
    EXPECT_THAT(recorder.getData(PluginCode::ProgramSelected), ElementsAre(1, 2, 0));
}

TEST_F(PluginStateTest, TheProgramParameterNeverGoesStale) {
    plugin().setCurrentProgram(2);
    plugin().setCurrentProgram(3);
    // The bank has three programs, so 3 is out of range and changes nothing. The host's 99 is
    // likewise put back to 2.
    EXPECT_EQ(getProgramParameter(), 2);
    settings().setLong({"CurrentProgram"}, 99, Source::Host);
    EXPECT_EQ(getProgramParameter(), 2);
    plugin().deleteProgram(0);
    EXPECT_EQ(getProgramParameter(), 1);

    const std::string bank = saveBank();
    ASSERT_TRUE(restartPlugin().readText(bank, false));
    EXPECT_EQ(plugin().getCurrentProgramName(), "Double");
}

TEST_F(PluginStateTest, ABankKeepsItsTuningsAndTheCurrentOne) {
    const std::string plain = saveBank();
    Tuning tuning;
    tuning.setEqualTemperament();
    for (const char* name : {"First", "Second", "First"}) {
        tuning.setDescription(name);
        // The count starts at 1 with Equal Temperament, so the anchors are 401, 402 and 403. The
        // second First replaces the tuning of that name and becomes current, which leaves three
        // tunings and First at index 1.
        tuning.setAnchor(69, 400.0 + plugin().getTuningCount());
        plugin().addTuning(tuning);
    }
    const double frequency = plugin().getNoteFrequency(60, 0);
    const std::string bank = saveBank();

    ASSERT_TRUE(restartPlugin().readText(bank, false));
    EXPECT_EQ(plugin().getTuningCount(), 3);
    EXPECT_EQ(plugin().getCurrentTuningName(), "First");
    EXPECT_EQ(plugin().getNoteFrequency(60, 0), frequency);
    EXPECT_EQ(saveBank(), bank);

    // No tuning has index 7; the last one read, Second, is then current.
    ASSERT_TRUE(plugin().readText(replaceAll(bank, R"(<current value="1")", R"(<current value="7")"), false));
    EXPECT_EQ(plugin().getCurrentTuningName(), "Second");
    ASSERT_TRUE(plugin().readText(replaceAll(bank, "tunings", "others"), false));
    EXPECT_EQ(plugin().getTuningCount(), 1);
    EXPECT_EQ(plugin().getCurrentTuningName(), "Equal Temperament");
}

TEST_F(PluginStateTest, AStoredTuningThatDoesNotReadIsLeftOut) {
    Tuning tuning;
    tuning.setEqualTemperament();
    for (const char* name : {"First", "Broken", "Second", "Third"}) {
        tuning.setDescription(name);
        tuning.setAnchor(69, 400.0 + plugin().getTuningCount());
        plugin().addTuning(tuning);
    }
    plugin().selectTuning(3);
    const std::string bank = replaceAll(saveBank(), R"(value="402.)", R"(value="-402.)");  // Broken's frequency

    ASSERT_TRUE(restartPlugin().readText(bank, false));
    EXPECT_EQ(plugin().getTuningCount(), 4);
    // The stored index is 3, counted with Broken at 2. Leaving Broken out moves Second to index 2,
    // and the current tuning has to follow it there instead of becoming Third.
    EXPECT_EQ(plugin().getCurrentTuningName(), "Second");
    EXPECT_EQ(plugin().getTuningName(2), "Second");
    EXPECT_GT(plugin().getNoteFrequency(69, 0), 0.0);

    // The current tuning itself does not read: the last one that did stays current.
    ASSERT_TRUE(plugin().readText(replaceAll(bank, R"(<current value="3")", R"(<current value="2")"), false));
    EXPECT_EQ(plugin().getCurrentTuningName(), "Third");
}

TEST_F(PluginStateTest, StoredStateCannotRedefineAParameter) {
    // The stored text may give values but not definitions: with two steps Gain could not hold
    // 0.25, and both values must still appear in the saved bank.
    const std::string redefinition = R"( scope="nonsense" broadcast="never" steps="2" export="false")";
    std::string bank = saveBank();
    for (const std::string tag : {"<Gain", "<Bypass"}) bank = replaceAll(bank, tag, tag + redefinition);
    ASSERT_TRUE(plugin().readText(bank, false));

    at(kGain).setFloat(0.25f, Source::Host);
    at(kBypass).setFloat(1.0f, Source::Host);
    EXPECT_THAT(saveBank(), HasSubstr(R"(<Gain value="0.25)"));
    EXPECT_THAT(saveBank(), HasSubstr(R"(<Bypass value="true")"));
}

TEST_F(PluginStateTest, AFileIsLoadedWholeOrNotAtAll) {
    // The two banks differ in the current program, 1 against 2, so comparing the saved text shows
    // which one is loaded.
    plugin().setCurrentProgram(1);
    const std::string other = saveBank();
    plugin().setCurrentProgram(2);
    const std::string bank = saveBank();
    const Folder startFolder = Folder::getCurrent();

    EXPECT_FALSE(plugin().loadFile(File(installation.getPath("missing.xml"))));
    EXPECT_THAT(dialogs.getTexts(), testing::IsEmpty());
    // The four texts are an empty one, one cut short by three characters, one under another
    // maker's name and one without a programs element; the dialogs below follow that order.
    for (const std::string& text : {std::string(), other.substr(0, other.size() - 3), replaceAll(other, "Corvane", "X"),
                                    replaceAll(other, "programs", "nothing")}) {
        EXPECT_FALSE(plugin().loadFile(File(installation.write("Presets/refused.xml", text))));
        EXPECT_EQ(saveBank(), bank);
    }
    EXPECT_THAT(dialogs.getTexts(), ElementsAre(HasSubstr("damaged"), HasSubstr("damaged"),
                                                HasSubstr("created by X Equalizer"), HasSubstr("no presets")));

    EXPECT_TRUE(plugin().loadFile(File(installation.write("Banks/other.xml", other))));
    EXPECT_EQ(saveBank(), other);
    EXPECT_EQ(Folder::getCurrent().getPath(), startFolder.getPath()) << "the current directory is the host's";
}

// The host's relative paths resolve in its current directory.
TEST_F(PluginStateTest, LoadsAFileNamedByARelativePath) {
    plugin().renameCurrentProgram("Mine");
    installation.write("Banks/relative.xml", saveBank());
    plugin().renameCurrentProgram("Other");
    const Folder before = Folder::getCurrent();
    const Folder hosts(installation.getFolder());
    hosts.makeCurrent();

    EXPECT_TRUE(plugin().loadFile(File("Banks\\relative.xml")));
    EXPECT_EQ(plugin().getCurrentProgramName(), "Mine");
    // The preference is read when the plug-in starts, so it takes a restart to try it.
    Mission::getUserPreferences().setString("DefaultPresets", "Banks\\relative.xml");
    EXPECT_EQ(restartPlugin().getCurrentProgramName(), "Mine") << "at the start";
    EXPECT_THAT(dialogs.getTexts(), testing::IsEmpty());
    EXPECT_EQ(Folder::getCurrent(), hosts);
    before.makeCurrent();
}

// A file dialog is open on the editor's thread while another host thread loads a bank, and the host moves meanwhile;
// then the user goes to another folder and cancels or picks.
TEST_F(PluginStateTest, ALoadOnAnotherThreadWhileAFileDialogIsOpenLeavesTheHostsFolder) {
    const std::string bank = installation.write("other.xml", saveBank());  // In the folder that the dialog shows.
    const Folder before = Folder::getCurrent();
    const Folder first(installation.getFolder()), hosts(installation.getPath("Host")),
        browsed(installation.getPath("Browsed"));
    ASSERT_TRUE(hosts.create() && browsed.create());
    for (const bool loadsFirst : {true, false}) {
        for (const bool picks : {false, true}) {
            bool isLoaded = false;
            dialogs.answer([&](HWND dialog) {
                // The dialog changes the current directory to the folder it shows. Without this
                // wait, the load could run before that happened and miss the case.
                EXPECT_TRUE(test::waitFor([&] { return Folder::getCurrent() == first; }))
                    << "the dialog shows its folder";
                if (!loadsFirst) hosts.makeCurrent();
                // The load runs on its own thread but is joined at once, which fixes its order
                // against the host's move and sets isLoaded before it is read.
                std::jthread([&] { isLoaded = plugin().loadFile(File(bank)); }).join();
                if (loadsFirst) hosts.makeCurrent();
                Dialogs::showFolder(dialog, browsed.getPath());
                picks ? Dialogs::accept(dialog, bank) : Dialogs::cancel(dialog);
            });
            File chosen;
            const FileFilter banks("Banks", "xml");
            EXPECT_EQ(chosen.browseForOpen("", "Open", {banks}, File(first.getPathOf("initial.xml")), nullptr).chosen,
                      picks);
            EXPECT_TRUE(isLoaded);
            // Neither the folder shown at first nor the one browsed to may stay current once the
            // dialog has closed.
            EXPECT_EQ(Folder::getCurrent(), hosts) << (loadsFirst ? "loaded, then moved" : "moved, then loaded") << ", "
                                                   << (picks ? "picked" : "cancelled");
            before.makeCurrent();
        }
    }
}

TEST_F(PluginStateTest, StartsWithTheUsersDefaultPresetsIfTheyExist) {
    plugin().renameCurrentProgram("Mine");
    Mission::getUserPreferences().setString("DefaultPresets", installation.write("mine.xml", saveBank()));
    EXPECT_EQ(restartPlugin().getCurrentProgramName(), "Mine");

    // The preference now names a file that does not exist: the start falls back to the product's
    // own presets, whose first is Unity, without a message.
    Mission::getUserPreferences().setString("DefaultPresets", installation.getPath("gone.xml"));
    EXPECT_EQ(restartPlugin().getCurrentProgramName(), "Unity");
    EXPECT_THAT(dialogs.getTexts(), testing::IsEmpty());
}

}  // namespace
}  // namespace velk::test
