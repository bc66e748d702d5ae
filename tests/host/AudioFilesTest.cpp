#include "host/OctaveGains.h"
#include "host/WavFile.h"
#include "support/Sandbox.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <stdexcept>

#include <gmock/gmock.h>

namespace host {
namespace {

using namespace std::string_literals;

/// Mono at 8 kHz, with a chunk of odd length ahead of the format and a data chunk that claims, unless told otherwise,
/// the size of a stream, whose length is open.
std::string makeWav(char encoding, char bits, const std::string& data, std::uint32_t claimedSize = 0xFFFF'FFFF) {
    return "RIFF\0\0\0\0WAVEodd \1\0\0\0x\0fmt \x10\0\0\0"s + encoding + "\0\1\0\x40\x1F\0\0\0\0\0\0\0\0"s + bits +
           "\0data"s + std::string(reinterpret_cast<const char*>(&claimedSize), sizeof claimedSize) + data;
}

TEST(WavFile, KeepsEverySampleThatItWrites) {
    const velk::test::Sandbox sandbox;
    const auto noise = makePinkNoise(1000, 96000);
    writeWav(sandbox.getPath("ü.wav"), noise);
    EXPECT_EQ(readWav(sandbox.getPath("ü.wav")), noise);
    EXPECT_THROW(writeWav(sandbox.getPath("missing/out.wav"), noise), std::runtime_error);
}

TEST(WavFile, ReadsIntegersOfEveryWidth) {
    const velk::test::Sandbox sandbox;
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
    for (const auto& bytes : {""s, "RIFF"s, makeWav(1, 16, "").substr(0, 34), makeWav(1, 16, ""), makeWav(1, 0, "data"),
                              makeWav(2, 16, "data")})
        EXPECT_THROW((void)readWav(sandbox.write("in.wav", bytes)), std::runtime_error);
}

TEST(OctaveGains, FollowTheResponseOfAKnownFilter) {
    const auto input = makePinkNoise(44100).channels.front();
    std::vector<float> difference(input.size());
    std::adjacent_difference(input.begin(), input.end(), difference.begin());

    const auto gains = measureOctaveGains(input, difference, 44100);
    ASSERT_EQ(gains.size(), 10U);
    for (const auto& [hertz, decibels] : gains)
        EXPECT_NEAR(decibels.value_or(NAN), 20 * std::log10(2 * std::sin(std::numbers::pi * hertz / 44100)), 1.0)
            << hertz;
}

TEST(OctaveGains, AreLeftOutWhereTheInputIsSilent) {
    const auto gains = measureOctaveGains(makeSine(4000, 1000, 1.0f, 16000).channels[0],
                                          makeSine(4000, 1000, 0.5f, 16000).channels[0], 16000);
    ASSERT_EQ(gains.size(), 8U);
    for (const auto& [hertz, decibels] : gains)
        EXPECT_NEAR(decibels.value_or(0), hertz == 1000 ? -6.02 : 0, 0.01) << hertz;
}

TEST(OctaveGains, NeedAFrameOfTheMeasureAndFourTimesThePluginsLatency) {
    const std::pair<int, std::size_t> cases[] = {{-1, 16384}, {0, 16384}, {4096, 16384}, {5000, 20000}};
    for (const auto& [latency, frames] : cases) EXPECT_EQ(getFramesToMeasure(latency), frames) << latency;
}

TEST(OctaveGains, DrawBothChannelsInOneBar) {
    using Decibels = std::optional<double>;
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
        EXPECT_EQ(table.substr(table.find('\n') + 1), line + '\n');
    }
}

}  // namespace
}  // namespace host
