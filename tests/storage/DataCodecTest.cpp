/*
 * Checks the text form of binary blocks: encodeData writes gzip as base64, and decodeData reads
 * that or an older form with six bits to a character. Blocks travel through a Dictionary, through
 * fixed texts and through deliberately damaged ones. The size passed to decodeData says how many
 * bytes the older form must give, while gzip text decodes with a size of 0 too. What cannot be
 * read gives nullopt.
 */
#include "storage/DataCodec.h"

#include "storage/Dictionary.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include <gtest/gtest.h>

namespace velk {
namespace {

using Bytes = std::vector<std::byte>;

template <class Range> Bytes bytesOf(const Range& values) {
    const auto bytes = std::as_bytes(std::span(values));
    return {bytes.begin(), bytes.end()};
}

Bytes makeRandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::byte>(random()); });
    return bytes;
}

TEST(DataCodec, BlocksComeBackFromADictionaryUnchanged) {
    for (const auto& block : {Bytes(), makeRandomBytes(1, 1), makeRandomBytes(100'000, 2), Bytes(100'000)}) {
        Dictionary dictionary;
        dictionary.setString(Dictionary::kFileFormat, "0.7");
        dictionary.setData("data", block);
        EXPECT_EQ(dictionary.getString("data").find('\n'), std::string::npos);

        // Starts with three bytes, so that a getData which leaves old contents in place fails for
        // the empty block.
        Bytes read(3);
        EXPECT_TRUE(Dictionary(dictionary.print()).getData("data", read, 0));
        EXPECT_EQ(read, block);
    }
}

TEST(DataCodec, ReadsWhatTheStandardToolsWriteEvenWithLineBreaks) {
    EXPECT_EQ(decodeData("\n  H4sIAAAAAAACAwsvyiwp\n  Sc1TSKpUSK/KLNADAKgY+hMQAAAA\n", 0),
              bytesOf(std::string_view("Written by gzip.")));
}

// The other direction: read-with-gzip passes this line through base64 and gzip.
TEST(DataCodec, DISABLED_PrintsAValue) {
    std::string numbers;
    for (int i = 1; i <= 10'000; ++i) numbers += std::to_string(i) + '\n';
    std::printf("value=%s\n", encodeData(bytesOf(numbers)).c_str());
}

TEST(DataCodec, WrittenTextThatFitsTheLegacyAlphabetIsStillGzip) {
    int lookalikes = 0;
    for (unsigned seed = 0; seed < 60; ++seed) {
        const auto block = makeRandomBytes(seed % 12, seed);
        const auto text = encodeData(block);
        // Counts texts without a slash or padding; the check after the loop keeps the test from
        // passing when no such text came up.
        if (text.find_first_of("/=") == std::string::npos) ++lookalikes;
        EXPECT_EQ(decodeData(text, block.size()), block) << text;
    }
    EXPECT_GT(lookalikes, 0);
}

TEST(DataCodec, ReadsLegacyWordsThatStraddleCharacters) {
    using Words = std::vector<std::uint32_t>;
    EXPECT_EQ(decodeData("", 0), Bytes());
    EXPECT_EQ(decodeData("------", 4), bytesOf(Words{0xFFFFFFFF}));
    EXPECT_EQ(decodeData("100000", 4), bytesOf(Words{1U << 26}));
    // Eleven characters hold 66 bits for two words. The dash, six set bits, gives its top two to
    // the first word (3) and four to the second (0xF0000000); the upper four bits of the 4 add 1,
    // and its last two are left over.
    EXPECT_EQ(decodeData("00000-00004", 8), bytesOf(Words{3, 0xF0000001}));
    EXPECT_EQ(decodeData("0000000000", 8), std::nullopt);
}

TEST(DataCodec, DamagedDataIsRefused) {
    std::string repetitive;
    for (int i = 0; i < 60; ++i) repetitive += std::to_string(i * i) + " samples ";
    const auto block = bytesOf(repetitive);
    const auto text = encodeData(block);

    for (std::size_t length = 4; length < text.find_last_not_of('='); length += 7)
        EXPECT_EQ(decodeData(text.substr(0, length), block.size()), std::nullopt) << length;
    EXPECT_EQ(decodeData("===", 0), std::nullopt);

    // Some bits, such as the header's time, carry nothing: a change may go unnoticed, but never give other bytes.
    int refused = 0;
    // Position 4 spares the first four characters, which are gzip's three bytes of signature and
    // method in base64.
    for (std::size_t position = 4; position < text.size(); ++position) {
        auto damaged = text;
        damaged[position] = damaged[position] == 'q' ? 'B' : 'q';
        const auto decoded = decodeData(damaged, block.size());
        EXPECT_EQ(decoded.value_or(block), block) << position;
        if (!decoded) ++refused;
    }
    // Of the size - 4 positions tried, at most 15 may go unnoticed.
    EXPECT_GT(refused, std::ssize(text) - 20);
}

TEST(DataCodec, StopsAtTheSizeLimit) {
    const auto text = encodeData(Bytes(100'000));
    EXPECT_NE(decodeData(text, 0, 100'000), std::nullopt);
    EXPECT_EQ(decodeData(text, 0, 99'999), std::nullopt);
    // Six characters hold 36 bits, and SIZE_MAX bytes counted in bits wrap around in size_t; the
    // answer must still be nullopt.
    EXPECT_EQ(decodeData("000000", SIZE_MAX), std::nullopt);
}

}  // namespace
}  // namespace velk
