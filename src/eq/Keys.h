/*
 * Holds the texts by which sections and parameters are looked up and by which the engine tells one
 * parameter change from another. Matching is by content, so a wrong text still compiles and shows
 * only when a lookup or comparison fails. A name need not be unique in the tree: a clone index
 * picks the output channel, and a band index the band.
 */
#pragma once

#include "core/Keys.h"

#include <string_view>

/// The equalizer's names, beside the framework's. Saved projects hold them, so none of the texts may ever change.
namespace ZVK::Key {

using namespace velk::Key;

// Sections of the parameter tree
inline constexpr std::string_view Inputs = "Inputs";
// The engine climbs from a changed parameter to the section of this name, whose clone index is the
// output channel.
inline constexpr std::string_view Outputs = "Outputs";
// Cloned before the outputs are, so that each output receives all seven bands.
inline constexpr std::string_view EQBand = "EQBand";
inline constexpr std::string_view DynamicEQ = "Dynamic EQ";
inline constexpr std::string_view HarmonicDistortion = "Harmonic Distortion";

// One for the whole plug-in
inline constexpr std::string_view Bypass = "Bypass";
// Within this namespace the name hides the enum of the same name. A change to mid/side is refused,
// and the parameter set back, unless there are two inputs.
inline constexpr std::string_view ChannelMode = "ChannelMode";
// Counts in steps of 12 dB, as the output gain does: 0 is unity, and 0.5 is +6 dB, about double.
inline constexpr std::string_view InputGain = "InputGain";
inline constexpr std::string_view OutputGain = "OutputGain";
inline constexpr std::string_view EQPhaseAmount = "EQPhaseAmount";
inline constexpr std::string_view BoostCharacter = "BoostCharacter";
inline constexpr std::string_view CutCharacter = "CutCharacter";
inline constexpr std::string_view HarmDistEnabled = "HarmDistEnabled";
inline constexpr std::string_view HarmDistPostEQ = "HarmDistPostEQ";
inline constexpr std::string_view HarmDistAmount = "HarmDistAmount";
// Splits the amount between second and third harmonic, each share capped at half: amount 0.8 with
// warmth 0.25 gives weights 0.2 and 0.4, and with warmth 0.5 gives 0.4 for both.
inline constexpr std::string_view HarmDistWarmth = "HarmDistWarmth";
inline constexpr std::string_view HarmDistCutoff = "HarmDistCutoff";

// One for each output channel
inline constexpr std::string_view EditChannel = "EditChannel";
inline constexpr std::string_view AutoGainEnabled = "AutoGainEnabled";
inline constexpr std::string_view AutoGainAmount = "AutoGainAmount";
inline constexpr std::string_view LPSlope = "LPSlope";
inline constexpr std::string_view HPSlope = "HPSlope";
inline constexpr std::string_view DynamicEQEnabled = "DynamicEQEnabled";
inline constexpr std::string_view DynamicEQAmount = "DynamicEQAmount";
inline constexpr std::string_view DynamicEQThreshold = "DynamicEQThreshold";
inline constexpr std::string_view DynamicEQRate = "DynamicEQRate";
inline constexpr std::string_view DynamicEQSmoothing = "DynamicEQSmoothing";
inline constexpr std::string_view DynamicEQInvertCuts = "DynamicEQInvertCuts";

// One for each band of each output channel
inline constexpr std::string_view BandActive = "BandActive";
inline constexpr std::string_view Frequency = "Frequency";
inline constexpr std::string_view Gain = "Gain";
inline constexpr std::string_view Q = "Q";
inline constexpr std::string_view EQCurve = "EQCurve";
inline constexpr std::string_view Shelving = "Shelving";
inline constexpr std::string_view EQMode = "EQMode";

// The view
inline constexpr std::string_view DisplayAllChannels = "DisplayAllChannels";
// `Engine::initialize` subscribes to none of the view's names.
inline constexpr std::string_view ShowSpectrum = "ShowSpectrum";
inline constexpr std::string_view SpectrumDisplayMode = "SpectrumDisplayMode";
inline constexpr std::string_view ShowDynamicCurve = "ShowDynamicCurve";
inline constexpr std::string_view DisplayRangedB = "DisplayRangedB";
inline constexpr std::string_view LEDOverTime = "LEDOverTime";

}  // namespace ZVK::Key
