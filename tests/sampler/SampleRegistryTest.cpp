/*
 * Drives the sample registry of Resources from acquiring a sample by id and file to replacing,
 * relocating, saving, reading back and dropping it. The fixture takes the Resources of the running
 * Mission and puts a ten-frame WAV into the test installation. Uses are observed through the text
 * of listSamples, where the number in brackets counts them, while frame counts tell which values
 * an id leads to. The last two tests feed in mutated packs and documents and put a limit on the
 * memory that reading them may take.
 */
#include "storage/samples/SampleRegistry.h"

#include "core/bus/ResourceMessage.h"
#include "plugin/Plugin.h"
#include "storage/DataCodec.h"
#include "storage/Resources.h"
#include "storage/samples/SamplePack.h"
#include "support/AllocationCounter.h"
#include "support/MissionTest.h"
#include "support/Mutator.h"
#include "support/Recorder.h"
#include "support/Samples.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// An entry is its name, a NUL, the byte count as an int and then the bytes: {"bad", "RIFF"}
// becomes bad, NUL, 4, RIFF. Nothing but the count tells where the next entry begins.
std::string makePack(std::initializer_list<std::pair<std::string, std::string>> entries) {
    std::string pack = "Quorl.pack?";
    for (const auto& [name, bytes] : entries) pack += name + '\0' + toBytes({static_cast<int>(bytes.size())}) + bytes;
    return pack;
}

std::string encodeCount(std::size_t count) {
    const std::vector<float> values = makeCount(count);
    return encodeData(std::as_bytes(std::span(values)));
}

std::string makeState(const std::string& items) {
    return "<dict file-format='0.7'><resources><samples>" + items + "</samples></resources></dict>";
}

class SampleRegistryTest : public MissionTest {
protected:
    /// -1 for an id that is not registered.
    int countFrames(std::string_view id) const {
        const auto sample = resources.getSample(id);
        return sample ? sample->getFrameCount() : -1;
    }

    File writeState(std::string_view name, const std::string& items) const {
        return File(installation.write(name, makeState(items)));
    }

    Resources& resources = *Mission::getResources();
    // The base class, and installation with it, is constructed before this member. The search for
    // a moved file depends on the tail Kit/Drums/a.wav.
    const File wav{installation.write("Sounds/Kit/Drums/a.wav", makeWavOfLength(10))};
};

TEST_F(SampleRegistryTest, TheIdsOfAFileShareOneSampleUntilTheLastUseEnds) {
    const auto sample = resources.acquireSample("a", wav);
    EXPECT_EQ(resources.acquireSample("a"), sample);
    const std::string id = resources.importSample("", wav);
    EXPECT_EQ(id.size(), 39u);
    EXPECT_EQ(resources.getSample(id), sample);
    EXPECT_THAT(resources.listSamples(), StartsWith(": [3] " + wav.getPath() + '\n'));

    resources.releaseSample("a");
    resources.releaseSample("a");
    // Two of the three uses came through "a" and one through the import. This third release must
    // not eat into the imported id's use, so the sample stays and "a" still finds it.
    resources.releaseSample("a");
    EXPECT_EQ(countFrames("a"), 10);
    resources.releaseSample(sample.get());
    EXPECT_EQ(resources.listSamples(), "");
    EXPECT_EQ(sample->getReferenceCount(), 1);

    EXPECT_EQ(resources.getSampleInfo("b", wav).sampleRate, 48000);
    // An empty id is turned down here, whereas importSample made one up. The last term shows that
    // asking for the info of "b" registered nothing.
    EXPECT_FALSE(resources.acquireSample("", wav) || resources.acquireSample("unknown") || resources.getSample("b"));
}

TEST_F(SampleRegistryTest, ReplacingASampleKeepsItsUsersAndLeaksNothing) {
    const auto first = resources.acquireSample("a", wav);
    installation.write("Sounds/Kit/Drums/a.wav", makeWavOfLength(20));
    EXPECT_EQ(resources.reloadSample("a", wav)->getFrameCount(), 20);
    // The registry has let go of the ten-frame sample; a higher count would mean that the reload
    // leaked a reference.
    EXPECT_EQ(first->getReferenceCount(), 1);
    resources.setSample("a", makeSample({1}));
    EXPECT_EQ(resources.listSamples(), ": [2] " + wav.getPath() + '\n');

    std::string id = "a";
    const auto copy = resources.cloneSample(id, 8000);
    EXPECT_NE(copy, resources.getSample("a"));
    resources.releaseSample(id);
    EXPECT_EQ(copy->getReferenceCount(), 1);
}

TEST_F(SampleRegistryTest, AMovedFileIsFoundNearTheSearchFolders) {
    File file(R"(Q:\Old\Kit\Drums\a.wav)");
    EXPECT_FALSE(resources.locateSampleFile(file));
    EXPECT_THAT(installation.readLog(), HasSubstr("Unable to locate sample file " + file.getPath()));

    // The WAV lies in Sounds/Kit/Drums, but the search folder is Sounds/One/Two. A match therefore
    // needs the tail Kit\Drums\a.wav of the old path to be found under Sounds, two levels up. On
    // success the argument itself is changed to the path found.
    resources.addSearchFolder(File(installation.write("Sounds/One/Two/x", "")).getFolder());
    ASSERT_TRUE(resources.locateSampleFile(file));
    EXPECT_EQ(file, wav);
}

TEST_F(SampleRegistryTest, TheDescriptionRegistersFilesValuesAndPacks) {
    installation.writeResource("Samples/Sub/b.wav", makeWavOfLength(5));
    // The middle entry is four letters and no WAV. It must be stepped over by its stored size, so
    // that "snare" behind it is still read.
    const std::string pack = installation.writeResource(
        "Samples/d.pack", makePack({{"kick", makeWavOfLength(6)}, {"bad", "RIFF"}, {"snare", makeWavOfLength(7)}}));
    // The part of the pack's name before the colon becomes the prefix of its ids, so the entry
    // kick is registered as Drums/kick.
    const File description(installation.writeResource("Test.xml", R"(<dict file-format='0.7'><samples>
        <b name='b' filename='Sub\b.wav' SampleRootNote='40'/> <pack name='Drums:pack' filename='d.pack'/>
        <c name='c' resident='true' unencrypted='true' sampledata=')" +
                                                                      encodeCount(4) + "'/></samples></dict>"));
    ASSERT_TRUE(resources.load(description).succeeded());

    // Neither release may remove what the description registered; the frame counts are taken after
    // both.
    resources.releaseSample("c");
    resources.releaseSamples();
    EXPECT_THAT((std::vector{countFrames("b"), countFrames("c"), countFrames("Drums/kick"), countFrames("Drums/bad"),
                             countFrames("Drums/snare")}),
                ElementsAre(5, 4, 6, -1, 7));
    EXPECT_EQ(resources.getSample("b")->getRootKey(), 40);
    EXPECT_TRUE(File(pack).writeAll("")) << "the pack is still open";
}

TEST_F(SampleRegistryTest, WrittenDataBringsEverySampleBackWithoutItsFile) {
    // Ids a and b share one sample, c names the same WAV but has its own values, d and e have no
    // path, and f loses its Export flag and so stays out of the saved data.
    resources.acquireSample("a", wav);
    resources.acquireSample("b", wav);
    resources.addSample("c", makeSample({1, 2}), wav.getPath());
    resources.addSample("d", makeSample({1, 2, 3}), "");
    resources.addSample("e", makeSample({1}), "");
    resources.setSample("f", makeSample({1}))->clearFlags(SampleFlag::Export);
    Dictionary saved;
    resources.writeSamples(saved);
    EXPECT_FALSE(Sample::hasStoredValues(*saved.getArrayItem("samples", 1)));
    // With the WAV emptied, the values can come only from the saved data.
    ASSERT_TRUE(wav.writeAll(""));

    Resources other;
    const Recorder recorder(other);
    other.readSamples(saved);
    EXPECT_EQ(recorder.getData(ResourceCode::SampleRegistered).size(), 5u);
    for (const char* id : {"a", "b", "c", "d", "e"}) {
        ASSERT_TRUE(other.getSample(id)) << id;
        EXPECT_EQ(getValues(*other.getSample(id)), getValues(*resources.getSample(id))) << id;
    }
}

TEST_F(SampleRegistryTest, ReadingTakesNoUseAndGivesNoneBack) {
    resources.acquireSample("known", wav);
    const std::string data = " sampledata='" + encodeCount(3) + "'/>";
    {
        // Entries without a use stay registered while the bracket is open, so that they can still
        // be acquired; its end drops the ones that were not. "known" shows 1 use at the end,
        // because reading it twice added none.
        const Resources::Bracket bracket(resources);
        EXPECT_TRUE(resources.readResources(
            Dictionary(makeState("<sample id='known'/><sample id='known'" + data + "<sample id='wanted'" + data +
                                 "<sample id='unwanted'" + data))));
        { const Resources::Bracket ofAnotherInstance(resources); }
        // The inner bracket has already ended, yet "wanted" must still be there: only the end of
        // the outer one clears up.
        EXPECT_TRUE(resources.acquireSample("wanted"));
    }
    EXPECT_EQ(countFrames("known"), 3);
    EXPECT_EQ(resources.listSamples(), ": [1] " + wav.getPath() + "\n: [1] \n");
}

TEST_F(SampleRegistryTest, ReferencesLeadIntoStateFilesButNotRoundInCircles) {
    const std::string path = installation.getPath("a.state");
    // One item holds values, one points to a WAV and one points to itself, which would recurse
    // without end if every reference were simply followed.
    writeState("a.state", "<sample id='values' sampledata='" + encodeCount(3) + "'/><sample id='file' filename='" +
                              wav.getPath() + "'/><sample id='circle' filename='" + path + "?circle'/>");
    for (const std::string id : {"values", "file", "circle", "absent"})
        resources.readSample(Dictionary("<dict id='" + id + "' filename='" + path + '?' + id + "'/>"));
    resources.readSample(Dictionary("<dict id='lost' filename='nowhere.state?lost'/>"));

    // Two of the five references lead to values. They show 0 uses and stay listed all the same, as
    // no bracket has ended.
    EXPECT_EQ(resources.listSamples(), ": [0] " + wav.getPath() + "\n: [0] " + path + "?values\n");
    EXPECT_TRUE(Plugin::loadStoredSample(File(path), "circle"));
    EXPECT_FALSE(Plugin::loadStoredSample(File(path), "absent"));
}

TEST_F(SampleRegistryTest, AnItemThatManyReferencesLeadToIsRestoredOnce) {
    const File state = writeState("a.state", "<sample id='values' sampledata='" + encodeCount(3) + "'/>");
    // The reference has no id, so the sample is registered under that of the item it leads to.
    const std::string reference = "<sample filename='" + state.getPath() + "?values'/>";
    const Recorder recorder(resources);
    ASSERT_TRUE(resources.readResources(Dictionary(makeState(reference + reference + reference))));
    EXPECT_EQ(countFrames("values"), 3);
    EXPECT_EQ(recorder.getData(ResourceCode::SampleRegistered).size(), 1u);
}

TEST_F(SampleRegistryTest, AMutatedPackYieldsWhatIsLeftOfIt) {
    const std::string intact = makePack({{"a", makeWavOfLength(4)}, {"b", makeWavOfLength(2)}});
    Mutator mutator;
    int timesYielded[3] = {};
    for (int round = 0; round < 2000; ++round) {
        const File file(installation.write("mutated.pack", mutator.mutate(intact)));
        // Counting starts after the file is written, so the peak covers the loader alone. It would
        // expose a loader that allocates whatever a mutated size field asks for.
        const AllocationCounter heap;
        const std::size_t count = loadSamplePack(file, nullptr).size();
        // Checked before the count serves as an index: a third sample would write past
        // timesYielded.
        ASSERT_LT(count, std::size(timesYielded));
        ++timesYielded[count];
        ASSERT_LT(heap.getPeakBytes(), 32'000) << round;
    }
    EXPECT_THAT(timesYielded, testing::Each(testing::Gt(20)));
}

TEST_F(SampleRegistryTest, MutatedResourcesAreRefusedWholeOrSafeToUse) {
    constexpr int kRounds = 2000;
    const std::string state = writeState("a.state", "<sample id='b' filename='a.state?b'/>").getPath();
    const std::string data = encodeCount(6);
    const std::string keys[] = {"id",          "filename",  "channels",        "samples",       "samplerate",
                                "SampleStart", "SampleEnd", "SampleLoopStart", "SampleLoopEnd", "resident",
                                "sampledata"};
    // 60000000 frames of one channel would take 240 MB as floats, far over the heap limit of a
    // round, although only six values are stored.
    const std::string texts[] = {"",           "0",           "-1", "2",    "4",          "60000000",
                                 "2147483647", "-2147483648", "?",  "true", state + "?b", data};
    const Dictionary intact(makeState("<sample id='a' sampledata='" + data + "'/><sample id='b' sampledata='" + data +
                                      "'/><sample id='c'/>"));
    Mutator mutator;
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Dictionary document = intact;
        const auto items = document.getDictionary("resources")->getArrayItems("samples");
        for (int change = 0; change < 6; ++change) {
            const std::string& key = keys[mutator.pick(std::size(keys))];
            const std::string& text = texts[mutator.pick(std::size(texts))];
            items[mutator.pick(items.size())]->setAttribute({}, key, change == 0 ? mutator.mutate(text) : text);
        }
        if (round % 4 == 0) items[1]->setAttribute({}, "sampledata", mutator.mutate(data));

        // Its end drops this round's samples, none of which has a use. The check for an empty
        // listing after a refusal relies on that.
        const Resources::Bracket bracket(resources);
        const AllocationCounter heap;
        if (!resources.readResources(document)) {
            ++refused;
            // Refusal is all or nothing: items read before the bad one must not stay registered.
            ASSERT_EQ(resources.listSamples(), "") << round;
        } else if (const auto sample = resources.getSample("a")) {
            // These calls walk the values by stored counts and positions, so one taken over
            // unchecked would reach outside the data.
            sample->reverse();
            sample->setEnd(sample->getLoop().end);
            sample->mixToMono();
            EXPECT_LE(sample->getEnd(), sample->getFrameCount() - 1) << round;
        }
        ASSERT_LT(heap.getPeakBytes(), 200'000) << round;
    }
    EXPECT_GT(refused, kRounds / 10);
    EXPECT_LT(refused, kRounds * 9 / 10);
}

}  // namespace
}  // namespace velk::test
