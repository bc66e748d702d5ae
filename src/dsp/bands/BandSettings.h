#pragma once

namespace velk {

/// Levels of the equalizer count 6 dB for each doubling.
inline constexpr float kDecibelsPerDoubling = 6.0f;

enum class BandType { Bell = 0, LowCut = 1, Rectangle = 2, HighCut = 3, LowShelf = 4, HighShelf = 5, BandPass = 6 };

/// The variants of a band, named after their bells. Any other number counts as Gaussian.
enum class BandCurve { Gaussian = 0, Broad = 1, Medium = 2, Narrow = 3, Round = 4, Steep = 5, Sharp = 6, Dynamic = 7 };

/// In hertz.
struct FrequencyRange {
    float minimum = 0.0f;
    float maximum = 0.0f;

    bool operator==(const FrequencyRange&) const = default;
};

/// All that decides the response of one band.
struct BandSettings {
    BandType type = BandType::Bell;
    BandCurve curve = BandCurve::Gaussian;
    float frequency = 1000.0f;  ///< Hz
    float gain = 0.0f;          ///< -1 to 1
    float gainRange = 48.0f;    ///< The decibels that a gain of 1 stands for.
    float q = 0.5f;
    float character = 0.0f;  ///< 0 to 1: how much the band narrows as its gain grows.
    float slope = 12.0f;     ///< Of the edge filters.

    bool operator==(const BandSettings&) const = default;
};

}  // namespace velk
