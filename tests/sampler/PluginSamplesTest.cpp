/*
 * Checks how samples travel with banks, programs, files and drops, and how the engine previews
 * them. Loading announces each sample on the resources' radio; a sample stays only if a listener
 * acquires it then, a part that SampleUser plays here. The tests with a plug-in put sample items
 * into the text of a saved bank and read it back, while the preview tests drive a bare engine
 * block by block.
 */
#include "core/Text.h"
#include "core/bus/ResourceMessage.h"
#include "core/bus/WindowMessage.h"
#include "gui/dragdrop/DragDropHandler.h"
#include "plugin/Engine.h"
#include "plugin/GainTest.h"
#include "plugin/io/IOPinConfig.h"
#include "storage/Resources.h"
#include "support/AllocationCounter.h"
#include "support/Files.h"
#include "support/LockCounter.h"
#include "support/Samples.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

/// Acquires each sample that is announced, as a zone would.
class SampleUser : public Radio {
public:
    SampleUser() { Radio::tuneIn(getResources()); }

    bool receive(const Message& message) override {
        // Acquiring has to happen during the announcement, as a sample that nobody has taken by
        // the end of loading is dropped.
        if (const auto* news = message.as<ResourceMessage>()) sample = getResources()->acquireSample(news->name);
        return true;
    }

    SharedObjectPtr<Sample> sample;
};

class PluginSamplesTest : public GainTest {
protected:
    // Relies on the plug-in having no samples yet: only then does the saved bank contain the empty
    // element that is replaced.
    std::string saveBankWith(const std::string& items) const {
        return replaceAll(saveBank(), "<samples />", "<samples>" + items + "</samples>");
    }

    static std::string makeItem() {
        const Dictionary item("<sample id='a' filename='a.wav'/>");
        // Writes the audio into the element itself, so the item can be loaded without a file
        // "a.wav".
        makeSample({1, 2, 3})->writeData(*item.getChildByTag("sample"));
        return item.print();
    }

    Resources& resources = *Mission::getResources();
};

TEST_F(PluginSamplesTest, CorruptDataRefusesABankOrAProgramAndChangesNothing) {
    // The sound item comes first, so a reader that handed out samples as it went would already
    // have announced it before meeting the corrupt one.
    const std::string damaged = saveBankWith(makeItem() + "<sample id='b' sampledata='H4sIAAAA'/>");
    plugin().setCurrentProgram(1);
    const std::string before = saveBank();
    const SampleUser user;

    EXPECT_FALSE(plugin().readText(damaged, false));
    EXPECT_FALSE(plugin().readText(damaged, true));
    EXPECT_FALSE(plugin().readCurrentProgram(Dictionary(damaged), 0));
    // Taken with program 1 current, so a reset of the current program would show as well.
    EXPECT_EQ(saveBank(), before);
    EXPECT_FALSE(user.sample);
    EXPECT_THAT(dialogs.getTexts(), ElementsAre(HasSubstr("damaged"), HasSubstr("damaged")));
}

TEST_F(PluginSamplesTest, SamplesOfAStateFileReferToItAndStayOnlyWhenUsed) {
    const File file(installation.write("bank.xml", saveBankWith("<sample id='b' filename='b.wav'/>" + makeItem())));
    ASSERT_TRUE(plugin().loadFile(file));
    // Nobody listened, so nothing is kept, yet the load itself succeeded.
    EXPECT_EQ(resources.listSamples(), "");

    const SampleUser user;
    ASSERT_TRUE(plugin().loadFile(file));
    // A sample from a state file is named by the file's path, "?" and the item's id. The item "b",
    // which has no data, is missing from the list without making the load fail.
    EXPECT_EQ(resources.listSamples(), ": [1] " + file.getPath() + "?a\n");
    ASSERT_TRUE(user.sample);
    EXPECT_EQ(user.sample->getOwner(), module());
    host.reset();
    // The user's reference keeps the sample alive beyond the plug-in, so its pointer to the module
    // must be cleared.
    EXPECT_EQ(user.sample->getOwner(), nullptr);
}

TEST_F(PluginSamplesTest, TheUserIsAskedForAMissingSampleButNeverUnderTheLock) {
    const std::string bank = saveBankWith(R"(<sample id='a' filename='Q:\gone.wav'/>)");
    const std::string moved = installation.write("Deep/Down/Here/gone.wav", makeWavOfLength(9));
    const SampleUser user;
    // There is no editor yet, so the bank loads without a question.
    EXPECT_TRUE(plugin().readText(bank, false));
    host->createEditor();
    {
        const ScopedLock lock(plugin().getLock());
        // Now there is an editor, but a dialog here would run while the lock is held and block
        // whoever waits for it.
        EXPECT_TRUE(plugin().readText(bank, false));
    }
    EXPECT_THAT(dialogs.getTexts(), ElementsAre());

    // The answers are lined up before the load, which shows its dialogs and returns only when they
    // are done.
    dialogs.press(Dialogs::Button::Yes);
    dialogs.chooseFile(moved);
    dialogs.press(Dialogs::Button::Ok);
    EXPECT_TRUE(plugin().readText(bank, false));
    ASSERT_TRUE(user.sample);
    // Nine frames identify the file written above as the one that was loaded.
    EXPECT_EQ(user.sample->getFrameCount(), 9);
    EXPECT_THAT(dialogs.getTexts().at(0), HasSubstr("The sample 'gone.wav' could not be found!"));

    Folder(installation.getFolder()).makeCurrent();
    File again(R"(Q:\gone.wav)");
    EXPECT_TRUE(resources.locateSampleFile(again));
}

// As they were when the bank's folder was current: beside it, below it, by a name relative to it, or by their own
// name where the named place is gone. The bank is named in each form that a host may use, and the host's current
// directory stays where it is.
TEST_F(PluginSamplesTest, SamplesOfAFileAreFoundBesideIt) {
    for (const char* name : {"Banks/kick.wav", "Banks/Drums/snare.wav", "Kits/hat.wav"})
        installation.write(name, makeWavOfLength(5));
    const Folder before = Folder::getCurrent();
    const Folder hosts(installation.getPath("Host"));
    ASSERT_TRUE(hosts.create());
    // The current folder is neither the bank's nor a sample's, so a search that started from it
    // would miss the files.
    hosts.makeCurrent();
    const std::string bank = installation.getPath("Banks/bank.xml");
    // The second name is relative to the host's folder, and the prefix of the third makes Windows
    // take the path as it stands.
    const std::string banks[] = {bank, "..\\Banks\\bank.xml", "\\\\?\\" + bank};
    const char* const samples[] = {"kick.wav", "Drums\\snare.wav", "..\\Kits\\hat.wav", R"(Q:\gone\kick.wav)",
                                   R"(Q:\gone\Drums\snare.wav)"};
    int id = 0;
    for (const std::string& named : banks) {
        for (const char* sample : samples) {
            const SampleUser user;
            // The id goes up to 15, one for each pair of bank name and sample, so a sample from an
            // earlier pass cannot stand in for this one.
            writeFile(bank, saveBankWith(formatString("<sample id='%d' filename='%s'/>", ++id, sample)));
            ASSERT_TRUE(plugin().loadFile(File(named)));
            ASSERT_TRUE(user.sample) << sample << " of " << named;
            EXPECT_EQ(user.sample->getFrameCount(), 5);
            EXPECT_EQ(Folder::getCurrent(), hosts);
        }
    }
    before.makeCurrent();
}

TEST_F(PluginSamplesTest, ADroppedDescriptionLendsItsSampleToWhoeverTakesTheDrop) {
    struct Taker : DragDropHandler {
        bool receive(const Message& message) override {
            region = message.as<WindowMessage>()->dropRegion;
            // The region's name works as a file name only because the description's sample is lent
            // out while the drop is being handled.
            sample = getResources()->acquireSample("mine", File(region.name));
            return true;
        }

        DropRegion region;
        SharedObjectPtr<Sample> sample;
    } taker;

    taker.dropText("<dict file-format='0.7'><samples>" + makeItem() + "</samples><zone start='1' end='3'/></dict>", {});
    ASSERT_TRUE(taker.sample);
    EXPECT_EQ(taker.sample->getFrameCount(), 3);
    // The zone runs from 1 up to but not including 3, so it has 2 frames, although the whole
    // sample of 3 is acquired.
    EXPECT_EQ(taker.region.length, 2);
    resources.releaseSample("mine");
    // Once the taker's name is released, nothing of the drop remains in the resources.
    EXPECT_EQ(resources.listSamples(), "");
}

TEST_F(PluginSamplesTest, BanksAndSampleFilesAreAccepted) {
    for (const char* name : {"bank.xml", "a.WAV", "a.aiff"}) EXPECT_TRUE(plugin().canAcceptFile(File(name))) << name;
    // "WAV" is accepted in capitals but "XML" is not, and "wav" without a dot is a name and no
    // extension.
    for (const char* name : {"bank.XML", "a.wa", "wav", ""}) EXPECT_FALSE(plugin().canAcceptFile(File(name))) << name;
}

class PreviewTest : public testing::Test {
protected:
    static constexpr int kBlockSize = 4;

    PreviewTest() {
        engine.setBlockSize(kBlockSize);
        outputs.setBlockSize(kBlockSize);
    }

    /// One block of the right channel.
    std::vector<float> play() {
        outputs.clear();
        {
            // The counters live only around the call, as the vector returned below allocates
            // memory itself. The audio thread must neither allocate nor lock.
            const AllocationCounter heap;
            const LockCounter locks;
            engine.process(inputs, outputs, kBlockSize);
            EXPECT_EQ(heap.getCount() + locks.getCount(), 0);
        }
        const auto block = outputs.getChannel(1)->block().first(kBlockSize);
        return {block.begin(), block.end()};
    }

    Engine engine{nullptr};
    IOPinConfig inputs;
    IOPinConfig outputs{PinKind::Stereo, 1};
};

TEST_F(PreviewTest, ItWaitsPlaysItsRegionOnceAndOutlivesTheSample) {
    engine.setPreviewGain(2);
    // The sample counts from 1 and is a temporary that dies with this statement. A delay of 6
    // gives one silent block and two more zeros; then frames 1 to 7, the values 2 to 8, come out
    // doubled as 4 to 16.
    engine.previewSample(*makeSample(makeCount(20)), {1, 8}, 6);
    EXPECT_THAT(play(), Each(0));
    EXPECT_THAT(play(), ElementsAre(0, 0, 4, 6));
    EXPECT_THAT(play(), ElementsAre(8, 10, 12, 14));
    EXPECT_THAT(play(), ElementsAre(16, 0, 0, 0));
    EXPECT_THAT(play(), Each(0));
}

TEST_F(PreviewTest, ANewOneReplacesItAndIsLimitedToTheSample) {
    engine.previewSample(*makeSample(makeCount(20)), 0);
    EXPECT_THAT(play(), ElementsAre(1, 2, 3, 4));
    // Two frames of two channels, which come out as their averages: (1 + 3) / 2 = 2 and (5 + 7) /
    // 2 = 6. The region shrinks to these two frames, and the delay of 1 puts a zero in front.
    engine.previewSample(*makeSample({1, 3, 5, 7}, 2), {-5, 99}, 1);
    EXPECT_THAT(play(), ElementsAre(0, 2, 6, 0));
    // A region that ends before it starts plays nothing, and the negative delay does no harm.
    engine.previewSample(*makeSample({1}), {9, 3}, -1);
    EXPECT_THAT(play(), Each(0));
}

}  // namespace
}  // namespace velk::test
