/*
 * Checks WAV reading and writing, and the measuring of gain by octave, against values that can be
 * worked out by hand. The WAV tests make files in a sandbox, through the writer or byte by byte
 * with makeWav, and read them back. The gain tests give a pair of signals to measureOctaveGains,
 * or in pieces to OctaveMeter, and compare the decibels of each band. The printed table is checked
 * to the character.
 */
#include "core/Text.h"
#include "core/UniqueHandle.h"
#include "host/OctaveGains.h"
#include "host/WavFile.h"
#include "support/Files.h"
#include "support/Sandbox.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <numeric>
#include <stdexcept>

#include <gmock/gmock.h>

#include <windows.h>

namespace host {
namespace {

using namespace std::string_literals;

/// Mono at 8 kHz, with a chunk of odd length ahead of the format and a data chunk that claims, unless told otherwise,
/// the size of a stream, whose length is open.
std::string makeWav(char encoding, char bits, const std::string& data, std::uint32_t claimedSize = 0xFFFF'FFFF) {
    // The s suffix keeps the zero bytes inside the literals. The chunk "odd " has one byte, 'x',
    // and a zero that pads it to an even length, which a reader must skip to find "fmt ". The RIFF
    // size, the byte rate and the block size are left at 0, so a reader can't depend on them. The
    // rate is 0x1F40, which is 8000.
    return "RIFF\0\0\0\0WAVEodd \1\0\0\0x\0fmt \x10\0\0\0"s + encoding + "\0\1\0\x40\x1F\0\0\0\0\0\0\0\0"s + bits +
           "\0data"s + std::string(reinterpret_cast<const char*>(&claimedSize), sizeof claimedSize) + data;
}

/// Makes the file `dataSize` bytes longer than its header, with a hole that takes no disk: a 16-bit sample of 1 at the
/// end.
void writeSparseEnd(const std::string& path, std::uint64_t dataSize) {
    const velk::UniqueHandle file(
        CreateFileW(velk::toWide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    LARGE_INTEGER end{};
    // Measured from the end of the header: skipping dataSize - 2 bytes and writing 2 makes the
    // file exactly dataSize longer. The ASSERTs return from this helper only; the calling test
    // goes on.
    end.QuadPart = static_cast<LONGLONG>(dataSize - 2);
    ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_END));
    const std::uint16_t sample = 1;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), &sample, sizeof sample, &written, nullptr));
}

TEST(WavFile, KeepsEverySampleThatItWrites) {
    const velk::test::Sandbox sandbox;
    const auto noise = makePinkNoise(1000, 96000);
    writeWav(sandbox.getPath("ü.wav"), noise);
    // Compared for exact equality, so no sample may be rounded on the way to disk and back.
    EXPECT_EQ(readWav(sandbox.getPath("ü.wav")), noise);
    EXPECT_THROW(writeWav(sandbox.getPath("missing/out.wav"), noise), std::runtime_error);
}

TEST(WavFile, ReadsAndWritesInBlocksOfAnySize) {
    const velk::test::Sandbox sandbox;
    const auto noise = makePinkNoise(1000, 48000);
    const auto path = sandbox.getPath("out.wav");
    WavWriter writer(path, 2, 48000);
    // Gives blocks of 333, 333, 333 and 1 frames.
    for (std::size_t done = 0; done < 1000; done += 333)
        writer.write(noise, done, std::min<std::size_t>(333, 1000 - done));
    // Without this the target file would not be made, as LeavesNoFileThatItDidNotComplete shows.
    writer.commit();

    WavReader reader(path);
    EXPECT_EQ(std::tuple(reader.getSampleRate(), reader.getChannelCount(), reader.getFrameCount()),
              std::tuple(48000.0f, 2U, 1000U));
    // The rewind runs after each round, so the second round proves that it leads back to the first
    // frame.
    for (int round = 0; round < 2; ++round, reader.rewind()) {
        auto heard = makeSilence(1000, 48000);
        std::size_t done = 0;
        while (const auto count = reader.read(heard, done, std::min<std::size_t>(129, 1000 - done))) done += count;
        EXPECT_EQ(heard, noise) << round;
        // The loop above stops once it asks for 0 frames, so the end of the file needs this
        // request for one more.
        EXPECT_EQ(reader.read(heard, 0, 1), 0U) << "the end reads nothing";
    }
}

// As when the program is ended or fails meanwhile: the system deletes the file beside, however the program ends.
TEST(WavFile, LeavesNoFileThatItDidNotComplete) {
    const velk::test::Sandbox sandbox;
    // The file already exists, so the test also shows that an unfinished write leaves the earlier
    // content alone.
    const auto path = sandbox.write("out.wav", "an earlier sound");
    {
        WavWriter writer(path, 2, 44100);
        writer.write(makePinkNoise(100), 0, 100);
        EXPECT_TRUE(std::filesystem::exists(velk::toWide(path + ".partial")));
    }
    EXPECT_EQ(velk::test::readFile(path), "an earlier sound");
    EXPECT_FALSE(std::filesystem::exists(velk::toWide(path + ".partial")));
}

// Its sizes have 32 bits.
TEST(WavFile, HoldsAtMostFourGibibytes) {
    // At 4 bytes a sample, 536,870,905 stereo frames take 4,294,967,240 bytes and the mono count
    // 4,294,967,244. Both stay a little below 2^32, which leaves room for the header.
    EXPECT_EQ(WavWriter::getMostFrames(2), 536'870'905U);
    EXPECT_EQ(WavWriter::getMostFrames(1), 1'073'741'811U);
}

// A file of 3 GiB, which a 32-bit size or offset would misread, and which is whole: only its end holds a sample.
TEST(WavFile, TellsTheLengthOfAFileOverTwoGibibytes) {
    const velk::test::Sandbox sandbox;
    constexpr std::uint32_t kSize = 0xC000'0000;
    const auto path = sandbox.write("long.wav", makeWav(1, 16, "", kSize));
    writeSparseEnd(path, kSize);
    const WavReader reader(path);
    // Two bytes a frame make 1,610,612,736 frames. That count fits in a signed 32-bit number,
    // while the 3,221,225,472 bytes it comes from do not.
    EXPECT_EQ(reader.getFrameCount(), kSize / 2);
    EXPECT_EQ(reader.getPromisedFrameCount(), kSize / 2);
}

TEST(WavFile, ReadsIntegersOfEveryWidth) {
    const velk::test::Sandbox sandbox;
    // Each case holds 0.5 and -1, little-endian. Eight bits are unsigned around 128: 0xC0 gives
    // (192 - 128) / 128 = 0.5, and 0 gives -1. The wider ones are signed: 0x4000 gives 16384 /
    // 32768 = 0.5, and 0x8000 gives -1.
    const std::pair<char, std::string> cases[] = {
        {8, "\xC0\0"s}, {16, "\0\x40\0\x80"s}, {24, "\0\0\x40\0\0\x80"s}, {32, "\0\0\0\x40\0\0\0\x80"s}};
    for (const auto& [bits, data] : cases)
        EXPECT_EQ(readWav(sandbox.write("in.wav", makeWav(1, bits, data))), (Audio{8000, {{0.5f, -1.0f}}})) << +bits;
}

TEST(WavFile, TellsHowManyFramesTheHeaderPromisesWhereTheFileIsCutShort) {
    const velk::test::Sandbox sandbox;
    const struct {
        std::uint32_t claimedSize;
        std::string data;
        std::size_t frames, promisedFrames;
    } cases[] = {
        {4, "\1\0\2\0"s, 2, 2}, {12, "\1\0\2\0"s, 2, 6}, {13, "\1\0\2\0\3"s, 2, 6}, {0xFFFF'FFFF, "\1\0"s, 1, 1}};
    // A frame is 2 bytes here. A claim of 13 promises 6 whole frames, and of the 5 bytes present
    // the odd last one is dropped, which leaves 2. The open length 0xFFFFFFFF promises nothing of
    // its own, so the frames found are reported.
    for (const auto& [claimedSize, data, frames, promisedFrames] : cases) {
        std::size_t promised = 0;
        EXPECT_EQ(readWav(sandbox.write("in.wav", makeWav(1, 16, data, claimedSize)), &promised).getFrameCount(),
                  frames);
        EXPECT_EQ(promised, promisedFrames) << claimedSize;
    }
}

TEST(WavFile, RefusesWhatItCannotPlay) {
    const velk::test::Sandbox sandbox;
    EXPECT_THROW((void)readWav(sandbox.getPath("missing.wav")), std::runtime_error);
    // In order: an empty file, a bare tag, a format chunk cut off after 4 of its 16 bytes, a
    // header without samples, samples of 0 bits, and encoding 2 in place of the 1 used elsewhere
    // here.
    for (const auto& bytes : {""s, "RIFF"s, makeWav(1, 16, "").substr(0, 34), makeWav(1, 16, ""), makeWav(1, 0, "data"),
                              makeWav(2, 16, "data")})
        EXPECT_THROW((void)readWav(sandbox.write("in.wav", bytes)), std::runtime_error);
}

TEST(OctaveGains, FollowTheResponseOfAKnownFilter) {
    const auto input = makePinkNoise(44100).channels.front();
    std::vector<float> difference(input.size());
    // Each output is a sample less the one before it, a filter whose gain is 2 * sin(pi * f /
    // rate): at 1000 Hz about 0.142, or -16.9 dB. The first sample is copied as it is, as if
    // silence came before it.
    std::adjacent_difference(input.begin(), input.end(), difference.begin());

    const auto gains = measureOctaveGains(input, difference, 44100);
    ASSERT_EQ(gains.size(), 10U);
    // A missing gain becomes NAN, which is near nothing, so it fails the check.
    for (const auto& [hertz, decibels] : gains)
        EXPECT_NEAR(decibels.value_or(NAN), 20 * std::log10(2 * std::sin(std::numbers::pi * hertz / 44100)), 1.0)
            << hertz;
}

TEST(OctaveGains, AreLeftOutWhereTheInputIsSilent) {
    const auto gains = measureOctaveGains(makeSine(4000, 1000, 1.0f, 16000).channels[0],
                                          makeSine(4000, 1000, 0.5f, 16000).channels[0], 16000);
    // The bands double from 31.25 Hz to 4000 Hz; the next, 8000 Hz, would lie at half the sample
    // rate. Only the band of the sine has a gain, and half the amplitude is 20 * log10(0.5) =
    // -6.02 dB.
    ASSERT_EQ(gains.size(), 8U);
    for (const auto& [hertz, decibels] : gains)
        EXPECT_NEAR(decibels.value_or(0), hertz == 1000 ? -6.02 : 0, 0.01) << hertz;
}

// Measured as the sound goes by, in blocks of any size, they are what the whole sound gives.
TEST(OctaveGains, AreAlikeInBlocksOfAnySize) {
    const auto input = makePinkNoise(60000).channels.front();
    const auto output = makePinkNoise(60000).channels.back();
    const auto whole = measureOctaveGains(input, output, 44100);
    for (const std::size_t block : {1U, 512U, 8192U, 20000U}) {
        OctaveMeter meter(44100);
        for (std::size_t done = 0; done < input.size(); done += block) {
            const auto count = std::min(block, input.size() - done);
            meter.add(std::span(input).subspan(done, count), std::span(output).subspan(done, count));
        }
        const auto gains = meter.getGains();
        ASSERT_EQ(gains.size(), whole.size());
        // Exact equality, not nearness: the meter's sums may not depend on where a block ends. The
        // last block may be short, such as 96 frames for blocks of 512.
        for (std::size_t i = 0; i < gains.size(); ++i) EXPECT_EQ(gains[i].decibels, whole[i].decibels) << block;
    }
}

TEST(OctaveGains, NeedAFrameOfTheMeasureAndFourTimesThePluginsLatency) {
    // The result is the larger of 16384 and four times the latency. They meet at 4096, and 5000
    // gives 20000; an unknown latency of -1 counts like 0.
    const std::pair<int, std::size_t> cases[] = {{-1, 16384}, {0, 16384}, {4096, 16384}, {5000, 20000}};
    for (const auto& [latency, frames] : cases) EXPECT_EQ(getFramesToMeasure(latency), frames) << latency;
}

TEST(OctaveGains, DrawBothChannelsInOneBar) {
    using Decibels = std::optional<double>;
    // One character stands for one decibel, with cuts to the left of the bar and boosts to the
    // right. '#' is where both channels reach, and L or R where only one does: -11 and -3 give
    // eight L and three '#'. The gain is rounded to a tenth and then to a whole, so 2.46 becomes
    // 2.5 and then 3. Bars end at 18, and -0.04 prints without a minus.
    const struct {
        Decibels left, right;
        std::string line;
    } cases[] = {
        {2, 2, "   31 Hz    +2.0 dB    +2.0 dB                    |##"},
        {-11, -3, "   31 Hz   -11.0 dB    -3.0 dB         LLLLLLLL###|"},
        {2.4, -0.6, "   31 Hz    +2.4 dB    -0.6 dB                   R|LL"},
        {std::nullopt, 1, "   31 Hz     silent    +1.0 dB                    |R"},
        {-0.04, 30, "   31 Hz    +0.0 dB   +30.0 dB                    |RRRRRRRRRRRRRRRRRR"},
        // The bar follows the printed tenth, whichever side of it the gain lies.
        {2.46, 2.5, "   31 Hz    +2.5 dB    +2.5 dB                    |###"},
        {2.449, -2.45, "   31 Hz    +2.4 dB    -2.5 dB                 RRR|LL"},
        {0.46, 0.5, "   31 Hz    +0.5 dB    +0.5 dB                    |#"},
        {-0.45, 0.449, "   31 Hz    -0.5 dB    +0.4 dB                   L|"},
        {1.549, -0.05, "   31 Hz    +1.5 dB    -0.1 dB                    |LL"},
        {-17.96, -18.04, "   31 Hz   -18.0 dB   -18.0 dB  ##################|"},
    };
    for (const auto& [left, right, line] : cases) {
        const auto table = formatGainTable(std::vector{OctaveGain{31.25, left}}, std::vector{OctaveGain{31.25, right}});
        // Drops the heading, so only the row of the one band is compared.
        EXPECT_EQ(table.substr(table.find('\n') + 1), line + '\n');
    }
}

}  // namespace
}  // namespace host
