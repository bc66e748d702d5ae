/*
 * Checks the arithmetic of colours: conversion to and from bytes, clamping, mixing and parsing.
 * Integer arguments are bytes, float arguments run from 0 to 1.
 */
#include "gui/Color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velk {
namespace {

TEST(Color, EveryByteSurvivesTheWayThereAndBack) {
    // Rounding down on the way back would turn some of the bytes into their lower neighbour.
    for (int value = 0; value < 256; ++value)
        EXPECT_EQ(Color(value, 255 - value, 1).getColorRef(),
                  static_cast<unsigned>(value | (255 - value) << 8 | 1 << 16));
}

TEST(Color, IsClampedUnlessItIsNone) {
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f), Color(1.0f, 0.0f, 0.5f));
    // NaN fails every comparison, so a plain clamp could let it through; it has to end up as 0.
    EXPECT_EQ(Color(NAN, 0.0f, 0.0f), Color::black);
    EXPECT_EQ(Color::orange + Color::yellow, Color::yellow);
    EXPECT_TRUE(Color::copy(Color(-1, -1, -1)).isNone());
    EXPECT_NE(Color::none, Color::black);
}

TEST(Color, MixingLeavesTheAlphaAloneAndEqualityIgnoresIt) {
    Color color(0, 0, 0, 51);
    color.blend(Color::white, 0.5f);
    EXPECT_EQ(color, Color(0.5f, 0.5f, 0.5f));
    color.darken(0.5f);
    // Subtracts each channel from the given value: 1 - 0.25 = 0.75 for red and green, while blue
    // gives 0 - 0.25 and is clamped to 0.
    color.invert(1, 1, 0);
    EXPECT_EQ(color, Color(0.75f, 0.75f, 0.0f));
    EXPECT_FLOAT_EQ(color.getA(), 0.2f);
}

TEST(Color, ParsesOnlyAHashAndSixCharacters) {
    // Each pair is read up to its first character that is no hex digit: "zz" gives 0 and "1z"
    // gives 1.
    const std::pair<const char*, Color> cases[] = {{"#ff8000", {255, 128, 0}}, {"#FF8000", {255, 128, 0}},
                                                   {"#zz1z02", {0, 1, 2}},     {"ff8000", Color::none},
                                                   {"#ff800", Color::none},    {"", Color::none}};
    for (const auto& [text, expected] : cases) {
        Color color = Color::none;
        EXPECT_EQ(color.parse(text), !expected.isNone()) << text;
        EXPECT_EQ(color, expected) << text;
    }
}

}  // namespace
}  // namespace velk
