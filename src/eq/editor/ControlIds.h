#pragma once

#include <string_view>

/// The ids by which the editor finds controls of the skin. A skin may leave any of them out.
namespace ZVK::ControlId {

// The editor clones these for each further channel.
inline constexpr std::string_view InputMeter = "InputMeter";
inline constexpr std::string_view OutputMeter = "OutputMeter";
inline constexpr std::string_view ChannelPanel = "EQChannel";
inline constexpr std::string_view Curves = "EQCurves";

inline constexpr std::string_view Curve = "EQDisplay";       ///< Inside Curves; its clone index is its band.
inline constexpr std::string_view CurvesInfo = "EQInfo";     ///< Inside Curves; shown for the edited channel only.
inline constexpr std::string_view DynamicEQ = "Dynamic EQ";  ///< Inside ChannelPanel.

inline constexpr std::string_view Screen = "EQScreen";
inline constexpr std::string_view Spectrum = "EQSpectrum";
inline constexpr std::string_view MonoPanel = "EditMono";
inline constexpr std::string_view StereoPanel = "EditStereo";
inline constexpr std::string_view Distortion = "Harmonic Distortion";
inline constexpr std::string_view InputMeters = "InputMeters";
inline constexpr std::string_view OutputMeters = "OutputMeters";

}  // namespace ZVK::ControlId
