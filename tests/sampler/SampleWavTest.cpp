/*
 * Builds WAV images in memory, loads them through a string stream and, where writing matters,
 * saves to a sandbox file and loads that again. One sample object serves a whole test, so the
 * effect of one load shows in the next: a refused image must change nothing, and markers stay when
 * an image supplies none. Loading with data mixes two channels into one, which is why stereo
 * images are compared with mono values. The disabled test at the end needs a folder prepared with
 * sox.
 */
#include "sampler/SampleWav.h"

#include "storage/File.h"
#include "support/AllocationCounter.h"
#include "support/Files.h"
#include "support/Mutator.h"
#include "support/Samples.h"
#include "support/Sandbox.h"

#include <cmath>
#include <cstdlib>
#include <gmock/gmock.h>
#include <sstream>

namespace velk::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

// Extends a format chunk whose own tag is 0xfffe; the tag given here then decides between integers
// (1) and floats (3). The 24 bytes are the 2 of the length field and the 22 it announces. The s
// suffix keeps the literal whole, as it begins with a NUL.
std::string makeExtension(std::uint16_t tag) {
    return toBytes<std::uint16_t>({22, 32, 0, 0, tag}) + "\0\0\0\0\x10\0\x80\0\0\xaa\0\x38\x9b\x71"s;
}

/// Key 64 and 50 cents, a loop of 10 to 90, and cue points at 0, 20 and 60.
std::string makeSamplerChunks() {
    // 1u << 31 is half of the 32-bit range and so half a semitone, the 50 cents. The one-byte
    // chunk "odd " is followed by a padding byte, and a reader that forgets to skip it never finds
    // the cue points behind.
    return makeChunk("smpl", toBytes<std::uint32_t>({0x4b414d, 0, 0, 64, 1u << 31, 0, 0, 1, 0, 0, 0, 10, 90, 0, 0})) +
           makeChunk("odd ", "x") +
           makeChunk("cue ", toBytes({3, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 20, 3, 0, 0, 0, 0, 60})) +
           makeChunk("inst", "ABCDEFG");
}

class SampleWavTest : public testing::Test {
protected:
    Error load(const std::string& image, bool withData = true) {
        std::istringstream stream(image);
        return sample.load(stream, withData);
    }

    std::string save() {
        // An ASSERT would not compile here: it returns without a value, but this function returns
        // a string.
        EXPECT_TRUE(sample.save(file).succeeded());
        return readFile(file.getPath());
    }

    // Must stay ahead of file, whose initializer asks box for the path.
    Sandbox box;
    File file{box.getPath("saved.wav")};
    SampleWav sample{nullptr};
};

TEST_F(SampleWavTest, TheFormatTagTellsIntegersFromFloats) {
    // All rows encode -1 and 0.5. In 8 bits, which are unsigned, 0xc0 is (192 - 128) / 128 = 0.5.
    // The stereo row reaches it by mixing: (8192 + 24576) / 2 = 16384, which is 0.5 of 32768.
    const std::pair<std::string, std::string> files[] = {
        {makeFormatChunk(1, 1, 8), "\x00\xc0"s},
        {makeFormatChunk(1, 2, 16, "\0\0"s), toBytes<std::int16_t>({-32768, -32768, 8192, 24576})},
        {makeFormatChunk(1, 1, 24), "\0\0\x80\0\0\x40"s},
        {makeFormatChunk(1, 1, 32), toBytes({1u << 31, 1u << 30})},
        {makeFormatChunk(3, 1, 32), toBytes({-1.0f, 0.5f})},
        {makeFormatChunk(0xfffe, 1, 32, makeExtension(1)), toBytes({1u << 31, 1u << 30})},
        {makeFormatChunk(0xfffe, 1, 32, makeExtension(3)), toBytes({-1.0f, 0.5f})},
    };
    for (const auto& [format, data] : files) {
        // The data comes before the format here, so the loader cannot convert it at the moment it
        // meets it.
        ASSERT_TRUE(load(makeWav(makeChunk("data", data) + format)).succeeded());
        EXPECT_THAT(getValues(sample), ElementsAre(-1, 0.5f));
        EXPECT_EQ(sample.getSampleRate(), 48000);
    }
}

TEST_F(SampleWavTest, WithoutDataOnlyTheFormatIsRead) {
    // The six bytes are one stereo frame of 24 bits. Both channels are still reported, since
    // nothing has been mixed.
    ASSERT_TRUE(load(makeWav(makeFormatChunk(1, 2, 24) + makeChunk("data", "123456")), false).succeeded());
    EXPECT_EQ(sample.getChannelCount(), 2);
    EXPECT_EQ(sample.getInfo().bitDepth, 24);
    EXPECT_EQ(sample.getData(), nullptr);
}

TEST_F(SampleWavTest, ABadFileIsRefusedAndChangesNothing) {
    const std::string format = makeFormatChunk(1, 1, 16);
    const std::string data = makeChunk("data", "12345678");
    // Each image has one fault. 12 bits are no whole number of bytes, and the last image keeps 2
    // bytes of audio behind the 8-byte chunk header, where a stereo frame of 16 bits takes 4.
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""},
        {"another form", makeChunk("RIFF", "AVI " + format + data)},
        {"no format", makeWav(data)},
        {"no data", makeWav(format)},
        {"compressed", makeWav(makeFormatChunk(2, 1, 16) + data)},
        {"compressed, extensible", makeWav(makeFormatChunk(0xfffe, 1, 32, makeExtension(7)) + data)},
        {"no extension", makeWav(makeFormatChunk(0xfffe, 1, 32) + data)},
        {"doubles", makeWav(makeFormatChunk(3, 1, 64) + data)},
        {"no channels", makeWav(makeFormatChunk(1, 0, 16) + data)},
        {"block size", makeWav(makeFormatChunk(1, 1, 12) + data)},
        {"format cut off", makeWav(format.substr(0, 20))},
        {"less than a frame", makeWav(makeFormatChunk(1, 2, 16) + data.substr(0, 10))},
    };
    // A good sample has to be in place first, or a refusal that wiped it would go unnoticed.
    ASSERT_TRUE(load(makeWavOfLength(1000)).succeeded());
    for (const auto& [fault, image] : files) {
        EXPECT_EQ(load(image).getCode(), "EIFL") << fault;
        EXPECT_EQ(sample.getFrameCount(), 1000) << fault;
    }
    // This is the default loop, switched off and covering the second half: 1000 / 2 = 500 up to
    // the last frame, 999.
    EXPECT_EQ(sample.getLoop(), (SampleLoop{LoopMode::Off, 500, 999}));
    EXPECT_EQ(sample.load(File(box.getFolder()), true).getCode(), "EIFL");
}

TEST_F(SampleWavTest, ASizeThatRunsPastTheEndKeepsTheFramesThatTheFileHolds) {
    const std::string format = makeFormatChunk(1, 2, 16);
    const std::string data = makeChunk("data", toBytes<std::int16_t>({0, 0, 0, 0, 8192, 8192, 16384, 16384}));
    // The four letters of the chunk id without the size, so that the images can put a false size
    // between them and the frames.
    const std::string unsized = data.substr(0, 4);
    const std::string frames = data.substr(8);
    // As a file that was cut short has it: without the byte that pads it to an even length.
    const auto makeUnpadded = [](const std::string& chunks) {
        return "RIFF" + toBytes({static_cast<std::uint32_t>(chunks.size() + 4)}) + "WAVE" + chunks;
    };
    // All images hold four whole frames, 16 bytes, whatever their sizes claim; two or three loose
    // bytes behind them make no frame and are dropped. The cue count 0x0aaaaaab times 24 bytes per
    // point is 2^32 + 8. In 32 bits that wraps to 8, which together with the 4-byte count would
    // seem to fit the chunk of 12 bytes.
    const std::pair<const char*, std::string> files[] = {
        {"written to a pipe", makeWav(format + unsized + toBytes({0x7ffff000}) + frames + "\1\2")},
        {"written as a stream", "RIFF\xff\xff\xff\xffWAVE" + format + unsized + toBytes({~0u}) + frames + "\1\2"},
        {"junk after", makeWav(format + data + "trailing junk")},
        {"cut by one byte", makeUnpadded(format + unsized + toBytes({20}) + frames + "\1\2\3")},
        {"cue points that are not there", makeWav(format + data + makeChunk("cue ", toBytes({0x0aaaaaab, 0, 0})))},
        {"a loop that is not there",
         makeWav(format + data + makeChunk("smpl", toBytes<std::uint32_t>({0, 0, 0, 64, 0, 0, 0, 1, 0})))},
    };
    for (const auto& [kind, image] : files) {
        sample.setMarkers({{1, 2}});
        ASSERT_TRUE(load(image).succeeded()) << kind;
        EXPECT_THAT(getValues(sample), ElementsAre(0, 0, 0.25f, 0.5f)) << kind;
        EXPECT_EQ(sample.getLoop(), (SampleLoop{LoopMode::Off, 2, 3})) << kind;
        EXPECT_THAT(sample.getMarkers(), ElementsAre(Region(1, 2))) << kind;
    }
    // The last image announces a loop that it lacks, but its note 64 is still taken over.
    EXPECT_EQ(sample.getRootKey(), 64);
}

TEST_F(SampleWavTest, AChunkTooShortForItsFieldsIsSkippedAndTheAudioKept) {
    const std::string format = makeFormatChunk(1, 1, 16);
    const std::string data = makeChunk("data", toBytes<std::int16_t>({0, 8192, 16384, -16384}));
    // The first five fields of a sampler chunk, up to its unity note 64: a reader that kept them would change the key.
    const std::string samplerStart = toBytes<std::uint32_t>({0, 0, 0, 64, 0});
    const std::pair<const char*, std::string> files[] = {
        {"acid of 4 bytes", makeWav(format + makeChunk("acid", toBytes({1})) + data)},
        {"inst of 3 bytes", makeWav(format + data + makeChunk("inst", "ABC"))},
        {"smpl of 20 bytes before the data", makeWav(format + makeChunk("smpl", samplerStart) + data)},
        {"cue of 2 bytes", makeWav(format + makeChunk("cue ", "\3\0") + data)},
        // The last chunk, cut off inside its fields: what came before it stays.
        {"smpl cut short", makeWav(format + data + "smpl" + toBytes({36}) + samplerStart)},
    };
    for (const auto& [kind, image] : files) {
        // Set anew for each image, so that a marker made from a short cue chunk, or markers
        // cleared by it, would show.
        sample.setMarkers({{1, 2}});
        ASSERT_TRUE(load(image).succeeded()) << kind;
        EXPECT_THAT(getValues(sample), ElementsAre(0, 0.25f, 0.5f, -0.5f)) << kind;
        EXPECT_EQ(sample.getRootKey(), 60) << kind;
        EXPECT_EQ(sample.getLoop(), (SampleLoop{LoopMode::Off, 2, 3})) << kind;
        EXPECT_THAT(sample.getMarkers(), ElementsAre(Region(1, 2))) << kind;
    }
}

TEST_F(SampleWavTest, PitchLoopMarkersAndUnusedFieldsSurviveWriting) {
    ASSERT_TRUE(load(makeWavOfLength(100, makeSamplerChunks())).succeeded());
    EXPECT_THAT(sample.getMarkers(), ElementsAre(Region(0, 19), Region(20, 59), Region(60, 99)));
    const std::string image = save();
    // Both texts come from chunk fields that were loaded, not set: 0x4b414d, stored low byte
    // first, reads MAK, and the letters are the content of the inst chunk.
    EXPECT_THAT(image, testing::AllOf(HasSubstr("MAK"), HasSubstr("ABCDEFG")));

    // A fresh object, so that nothing checked below can be left over from the first load.
    SampleWav again(nullptr);
    ASSERT_TRUE(again.load(file, true).succeeded());
    EXPECT_EQ(getValues(again), getValues(sample));
    EXPECT_EQ(again.getRootKey(), 64);
    EXPECT_EQ(again.getDetune(), 50);
    EXPECT_EQ(again.getLoop(), (SampleLoop{LoopMode::InRelease, 10, 90}));
    EXPECT_EQ(again.getMarkers(), sample.getMarkers());
}

TEST_F(SampleWavTest, TheLastMarkerKeepsItsEndHoweverOftenItIsSaved) {
    ASSERT_TRUE(load(makeWavOfLength(100, makeSamplerChunks())).succeeded());
    // Cue points give only starts, and a last marker read from them runs to frame 99. The end at
    // 70 must therefore be saved in a way that is not mistaken for a third marker, and the second
    // round shows that it survives being read and written again.
    const std::vector<Region> markers{{5, 29}, {30, 70}};
    sample.setMarkers(markers);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(load(save()).succeeded());
        EXPECT_EQ(sample.getMarkers(), markers);
    }
}

TEST_F(SampleWavTest, EveryCuePointOfAnotherProgramStartsAMarker) {
    const auto makeCues = [](int lastId) {
        return makeChunk("cue ", toBytes({2, 0, 0, 0, 0, 0, 0, lastId, 0, 0, 0, 0, 60}));
    };
    // Chunks in this order, with the ids 0 and 1, must not make the loader take the point at 60
    // for the end of a marker. It starts one, just as in the image where both ids are 0.
    const std::string inOurOrder =
        makeChunk("smpl", std::string(36, '\0')) + makeCues(1) + makeChunk("inst", "ABCDEFG");
    for (const std::string& chunks : {makeCues(0), inOurOrder}) {
        ASSERT_TRUE(load(makeWavOfLength(100, chunks)).succeeded());
        EXPECT_THAT(sample.getMarkers(), ElementsAre(Region(0, 59), Region(60, 99)));
    }
}

TEST_F(SampleWavTest, EveryDetuneKeepsItsPitch) {
    ASSERT_TRUE(load(makeWavOfLength(1)).succeeded());
    for (int cents = -130; cents <= 130; cents += 13) {
        // Loading replaces key and detune, so both are set again in each round.
        sample.setRootKey(60);
        sample.setDetune(cents);
        ASSERT_TRUE(load(save()).succeeded());
        // Only the sum is compared, because a sampler chunk stores a note and a fraction upwards
        // from it: 60 with -130 cents may come back as 58 with 70, and both are 5870.
        EXPECT_EQ(sample.getRootKey() * 100 + sample.getDetune(), 6000 + cents);
    }
}

TEST_F(SampleWavTest, IntegersAreClippedNotWrapped) {
    const std::vector<float> values{1, 7, -1, -7, 0};
    for (const int bits : {8, 16, 24}) {
        sample.assign(Sample(nullptr, {.channels = 1, .frames = 5, .bitDepth = bits, .data = values.data()}));
        ASSERT_TRUE(load(save()).succeeded());
        // The highest 8-bit value is 127 / 128 = 1 - 2 / 256, so 1 and 7 both come back as that.
        // Unclipped, 1 would become 128, wrap to -128 and be read as -1.
        const float top = 1 - 2 / static_cast<float>(1 << bits);
        EXPECT_THAT(getValues(sample), ElementsAre(top, top, -1, -1, 0)) << bits;
    }
}

TEST_F(SampleWavTest, AFailedWriteLeavesTheOldFileWhole) {
    ASSERT_TRUE(load(makeWavOfLength(10)).succeeded());
    box.write("saved.wav", "old");
    File reader = file;
    // The open handle makes the save fail and has to stay open until after it. The old content
    // must survive, so the file may not be emptied before the new one can take its place.
    ASSERT_TRUE(reader.openRead());
    EXPECT_EQ(sample.save(file).getCode(), "EXFL");
    EXPECT_EQ(readFile(file.getPath()), "old");
}

TEST_F(SampleWavTest, AMutationIsRefusedOrSafeToUse) {
    constexpr int kRounds = 5000;
    // The intact image has 64 / 8 = 8 frames but a loop from 10 to 90, so even without a mutation
    // the loop points past the data.
    const std::string intact = makeWav(makeFormatChunk(0xfffe, 2, 32, makeExtension(3)) +
                                       makeChunk("data", std::string(64, '\x3e')) + makeSamplerChunks());
    Mutator mutator;
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string image = mutator.mutate(intact);
        // Created after the image, so that only what load allocates counts towards the limit of 16
        // times the intact size.
        const AllocationCounter heap;
        refused += load(image).failed() ? 1 : 0;
        ASSERT_LT(heap.getPeakBytes(), 16 * std::ssize(intact)) << round;
        // Runs after refused loads too, on whatever the sample held before, which at first is
        // nothing at all.
        sample.reverse();
        sample.setLoop(sample.getLoop());
        EXPECT_TRUE(std::isfinite(sample.getInterpolatedValue(0, static_cast<float>(sample.getLoop().end))));
    }
    // More than 500 and fewer than 4500 of the 5000 images must be refused, so that both outcomes
    // are well covered.
    EXPECT_GT(refused, kRounds / 10);
    EXPECT_LT(refused, kRounds * 9 / 10);
}

/// For compare-with-sox: beside each WAV file lie the floats that sox reads from it.
TEST_F(SampleWavTest, DISABLED_ReadsWhatSoxReadsAndWritesItBack) {
    std::vector<File> files;
    // SOX_FILES must name the folder, since getenv returns null when it is not set. An empty
    // folder fails the test, so it cannot pass without comparing anything.
    ASSERT_GT(Folder(std::getenv("SOX_FILES")).listFiles(files), 0);
    for (const File& each : files) {
        if (each.getExtension() != "wav") continue;
        const std::string bytes = readFile(each.getPath() + ".f32");
        std::vector<float> expected(bytes.size() / sizeof(float));
        std::memcpy(expected.data(), bytes.data(), bytes.size());
        ASSERT_TRUE(sample.load(each, true).succeeded()) << each.getName();
        // The tolerance 2^-23 is one step of a 24-bit integer on the scale from -1 to 1.
        EXPECT_THAT(getValues(sample), testing::Pointwise(testing::FloatNear(0x1p-23f), expected)) << each.getName();
        // Writes over the WAV file just read, so the folder should hold copies.
        EXPECT_TRUE(sample.save(each).succeeded());
    }
}

}  // namespace
}  // namespace velk::test
