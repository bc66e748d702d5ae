/*
 * Checks the text helpers against worked examples: conversion between UTF-8 and wide strings,
 * formatting, cutting, reading and printing numbers, and ASCII case handling. The tests share no
 * data, but one of them changes the C locale, which belongs to the whole process, and sets it back
 * at its end.
 */
#include "core/Text.h"

#include <array>
#include <clocale>
#include <gtest/gtest.h>
#include <limits>

namespace velk {
namespace {

TEST(Text, Utf8SurvivesTheWideForm) {
    const std::string text = "Größe \U0001F3B8 低音";
    EXPECT_EQ(toWide(text), L"Größe \U0001F3B8 低音");
    EXPECT_EQ(toUtf8(toWide(text)), text);
    EXPECT_EQ(toUtf8(toWide("")), "");
}

TEST(Text, WhatIsNotUtf8IsReadInTheAnsiCodePage) {
    // In UTF-8 the byte E9 opens a sequence of three bytes, and nothing follows it here, so the
    // text is not valid UTF-8. The expected é needs an ANSI code page that has it at E9, as
    // Windows-1252 does.
    EXPECT_EQ(toWide("caf\xE9"), L"café");
}

TEST(Text, FormattingStaysInsideTheBuffer) {
    std::array<char, 8> field;
    field.fill('#');
    // Six characters are offered: five take text and the sixth the terminator. The result counts
    // the five that were kept, not the nine of "Gain 1234".
    EXPECT_EQ(formatText(std::span(field).first(6), "%s %d", "Gain", 1234), 5);
    // The explicit length of 8 carries the comparison past the embedded zero to the two '#', which
    // show that nothing was written behind the span.
    EXPECT_EQ(std::string_view(field.data(), field.size()), std::string_view("Gain \0##", 8));

    const std::string longText(100'000, 'x');
    EXPECT_EQ(formatString("<%s>", longText.c_str()), '<' + longText + '>');
}

TEST(Text, ACutNeverSplitsACharacter) {
    const std::string text = "a\u00e9\u4f4e\U0001F3B8";  // characters of 1, 2, 3 and 4 bytes
    const std::pair<std::size_t, std::size_t> kept[] = {{0, 0}, {1, 1}, {2, 1},   {3, 3},  {5, 3},
                                                        {6, 6}, {9, 6}, {10, 10}, {99, 10}};
    // A limit inside a character falls back to its start: the third character fills bytes 3 to 5,
    // so a limit of 5 keeps 3 bytes. A limit beyond the end keeps the whole text.
    for (const auto& [limit, length] : kept)
        EXPECT_EQ(cutBetweenCharacters(text, limit), text.substr(0, length)) << limit;
}

TEST(Text, ANumberIsReadWholeOrFromTheFront) {
    struct Case {
        const char* text;
        std::optional<float> whole, leading;
    };
    // Reading whole tolerates spaces around the number but no other rest, while the leading form
    // stops where the number ends. A value outside the range of float, such as 1e99, gives no
    // number in either form.
    for (const auto& [text, whole, leading] : std::initializer_list<Case>{{" +1.5 ", 1.5f, 1.5f},
                                                                          {"-2e3", -2000.0f, -2000.0f},
                                                                          {".25", 0.25f, 0.25f},
                                                                          {"3 dB", {}, 3.0f},
                                                                          {"1,5", {}, 1.0f},
                                                                          {"", {}, {}},
                                                                          {"+-1", {}, {}},
                                                                          {"nan", {}, {}},
                                                                          {"-inf", {}, {}},
                                                                          {"1e99", {}, {}}}) {
        EXPECT_EQ(parseNumber<float>(text), whole) << text;
        EXPECT_EQ(parseLeadingNumber<float>(text), leading) << text;
    }
    EXPECT_EQ(parseLeadingNumber<int>("12.9"), 12);
    // One more than the greatest 32-bit int gives no number instead of wrapping round to a
    // negative one.
    EXPECT_EQ(parseNumber<int>("2147483648"), std::nullopt);
}

TEST(Text, NumbersReadBackExactlyWhateverTheLocale) {
    // The German locale writes a decimal comma, so a conversion that followed the locale would
    // fail below. Without that locale the test would prove nothing, hence the assertion.
    ASSERT_NE(std::setlocale(LC_ALL, "German"), nullptr);
    for (const float value : {0.1f, 1.0f / 3.0f, -1e-30f, std::numeric_limits<float>::max()})
        EXPECT_EQ(parseNumber<float>(toText(value)), value);
    EXPECT_EQ(toFixed(-1.005, 1), "-1.0");
    EXPECT_EQ(toSignificant(1234.5678, 6), "1234.57");
    // The lowest double has 309 digits before the point; the sign, the point and two decimals make
    // 313 characters.
    EXPECT_EQ(toFixed(std::numeric_limits<double>::lowest(), 2).size(), 313u);
    std::setlocale(LC_ALL, "C");
}

TEST(Text, HexadecimalIsReadUpToTheFirstOtherCharacter) {
    EXPECT_EQ(parseHex("fF"), 255u);
    EXPECT_EQ(parseHex("7z1"), 7u);
    EXPECT_EQ(parseHex("0x10"), 0u);
    EXPECT_EQ(parseHex(""), 0u);
    EXPECT_EQ(parseHex("1ffffffffffffffff"), ~std::uint64_t{0});
}

TEST(Text, OnlyAsciiLettersCountAsLetters) {
    // The brackets and braces stand right beside the letters in ASCII, so a range check that is
    // off by one would change them.
    EXPECT_EQ(toLower("ÄB[c]"), "Äb[c]");
    EXPECT_EQ(toUpper("äB{c}"), "äB{C}");
    EXPECT_TRUE(equalsIgnoringCase("WAV", "wav"));
    EXPECT_FALSE(equalsIgnoringCase("wav", "wave"));
    EXPECT_EQ(filterCharacters("Band 2 (Höhe)_"), "Band2Hhe");
}

TEST(Text, OnlyADoubleBackslashEscapesANewline) {
    // In the raw string, two backslashes and an n become a newline, while a single backslash and
    // its n stay as two characters.
    EXPECT_EQ(unescapeNewlines(R"(one\\ntwo\nthree\\n)"), "one\ntwo\\nthree\n");
}

TEST(Text, SizesRiseToTheNextPowerOfTwo) {
    for (const auto& [size, raised] : {std::pair{0, 0}, {1, 1}, {3, 4}, {64, 64}, {65, 128}, {1023, 1024}})
        EXPECT_EQ(nextPowerOfTwo(size), raised);
}

}  // namespace
}  // namespace velk
