#pragma once

#include <cstdint>

namespace velk::vst {

/// What a host asks of a plug-in through `AEffect::dispatcher`. A request not listed here is answered with 0.
enum class EffectOpcode : std::int32_t {
    Open = 0,
    Close = 1,                ///< The instance deletes itself.
    SetProgram = 2,           ///< value: the program
    GetProgram = 3,           ///< returns the program
    SetProgramName = 4,       ///< pointer: text
    GetProgramName = 5,       ///< pointer: room for kProgramNameLength characters
    GetParameterLabel = 6,    ///< index; pointer: room for kParameterTextLength characters
    GetParameterDisplay = 7,  ///< as GetParameterLabel
    GetParameterName = 8,     ///< as GetParameterLabel
    SetSampleRate = 10,       ///< option: Hz
    SetBlockSize = 11,        ///< value: frames
    MainsChanged = 12,        ///< value: 1 resumes, 0 suspends
    EditGetRect = 13,         ///< pointer: ERect**
    EditOpen = 14,            ///< pointer: the parent window
    EditClose = 15,
    EditIdle = 19,
    GetChunk = 23,               ///< index: 1 program, 0 bank; pointer: void**; returns the size
    SetChunk = 24,               ///< index: 1 program, 0 bank; value: the size; pointer: the bytes
    ProcessEvents = 25,          ///< pointer: VstEvents
    CanBeAutomated = 26,         ///< index
    StringToParameter = 27,      ///< index; pointer: text
    GetProgramNameIndexed = 29,  ///< index; value: a category; pointer: as GetProgramName
    GetInputProperties = 33,     ///< index; pointer: VstPinProperties
    GetOutputProperties = 34,    ///< as GetInputProperties
    GetPlugCategory = 35,        ///< returns a VstPlugCategory
    SetBypass = 44,              ///< value: 1 on, 0 off
    GetVendorString = 47,        ///< pointer: room for kIdentityLength characters
    GetProductString = 48,       ///< as GetVendorString
    GetVendorVersion = 49,
    CanDo = 51,  ///< pointer: text; returns a CanDo
    GetVstVersion = 58,
    EditKeyDown = 59,      ///< index: the character; value: the virtual key; option: the modifiers
    EditKeyUp = 60,        ///< as EditKeyDown
    SetEditKnobMode = 61,  ///< value: the mode
    GetSpeakerArrangement = 69,
};

/// What a plug-in asks of its host through the `audioMasterCallback`.
enum class HostOpcode : std::int32_t {
    Automate = 0,    ///< index: the parameter; option: its normalised value
    Version = 1,     ///< returns 2400 for VST 2.4, 0 when the caller is no VST 2 host
    WantMidi = 6,    ///< value: 1
    GetTime = 7,     ///< value: the TimeFlags wanted; returns a VstTimeInfo* or 0
    IOChanged = 13,  ///< returns 1 when the host takes the new channel counts
    GetInputLatency = 18,
    GetOutputLatency = 19,
    GetProductString = 33,  ///< pointer: room for kIdentityLength characters
    CanDo = 37,             ///< pointer: text; returns a CanDo
    BeginEdit = 43,         ///< index: the parameter
    EndEdit = 44,           ///< index: the parameter
};

}  // namespace velk::vst
