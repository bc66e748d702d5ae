/*
 * Gives each shared name one compile-time constant, so that a misspelt key fails to compile
 * instead of silently finding nothing. Each constant is spelled like its text, but the two are
 * independent: renaming the constant touches code alone. The views come from literals, so data()
 * ends in a zero and may go to a C interface. Other names stay with their users: Mission reads
 * "InstallPath", "ResourcesXmlFile" and "LogLevel" through literals of its own.
 */
#pragma once

#include <string_view>

/// The names that several components must agree on. They appear in definition files, saved projects and the registry
/// and are compared exactly, so none of the texts may ever change.
namespace velk::Key {

// Parameters
inline constexpr std::string_view CurrentModule = "CurrentModule";
inline constexpr std::string_view CurrentProgram = "CurrentProgram";
inline constexpr std::string_view CurrentSample = "CurrentSample";
inline constexpr std::string_view InputLevel = "InputLevel";
inline constexpr std::string_view OutputLevel = "OutputLevel";
inline constexpr std::string_view SampleDisplayStart = "SampleDisplayStart";
inline constexpr std::string_view SampleDisplayEnd = "SampleDisplayEnd";
// Stands with the parameters, while the loop's two ends, SampleLoopStart and SampleLoopEnd, are
// listed among a sample's settings.
inline constexpr std::string_view SampleLoopOn = "SampleLoopOn";
inline constexpr std::string_view SustainVoices = "SustainVoices";

// A sample's settings and processing options; some double as parameters
inline constexpr std::string_view SampleRootNote = "SampleRootNote";
inline constexpr std::string_view SampleDetuneCoarse = "SampleDetuneCoarse";
inline constexpr std::string_view SampleStart = "SampleStart";
inline constexpr std::string_view SampleEnd = "SampleEnd";
inline constexpr std::string_view SampleLoopStart = "SampleLoopStart";
inline constexpr std::string_view SampleLoopEnd = "SampleLoopEnd";
inline constexpr std::string_view SampleInvertPhase = "SampleInvertPhase";
inline constexpr std::string_view SampleNormalize = "SampleNormalize";
inline constexpr std::string_view SampleReverse = "SampleReverse";
// A key apart from SampleRootNote: under an exact comparison neither finds the other's value.
inline constexpr std::string_view WaveRootNote = "WaveRootNote";

// User preferences
inline constexpr std::string_view ImportFilterIndex = "ImportFilterIndex";
inline constexpr std::string_view ShowTooltips = "ShowTooltips";
// The capitals count: "ShowCpuMeters" would be a different key.
inline constexpr std::string_view ShowCPUMeters = "ShowCPUMeters";
inline constexpr std::string_view DefaultPresets = "DefaultPresets";

// Reserved for products
inline constexpr std::string_view AnalogCalibration = "AnalogCalibration";
inline constexpr std::string_view CurrentZone = "CurrentZone";
inline constexpr std::string_view DisplayFontSize = "DisplayFontSize";
inline constexpr std::string_view ExportFilterIndex = "ExportFilterIndex";
inline constexpr std::string_view LCDContrast = "LCDContrast";
inline constexpr std::string_view MasterVolume = "MasterVolume";
inline constexpr std::string_view MidiModulation = "MidiModulation";
inline constexpr std::string_view MidiPitchBend = "MidiPitchBend";
inline constexpr std::string_view OutputConfiguration = "OutputConfiguration";
inline constexpr std::string_view PitchBendRange = "PitchBendRange";
inline constexpr std::string_view SampLinkChannel = "SampLinkChannel";
// Its counterpart SampleDetuneCoarse is listed with a sample's settings, not here.
inline constexpr std::string_view SampleDetuneFine = "SampleDetuneFine";
inline constexpr std::string_view SampleEditorListen = "SampleEditorListen";
inline constexpr std::string_view TooltipDelay = "TooltipDelay";

}  // namespace velk::Key
