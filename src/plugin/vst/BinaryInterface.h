#pragma once

// The records that cross between a VST 2.4 host and a plug-in. Hosts are compiled against these layouts, so the
// assertions at the end of this file pin them for both pointer widths.

#include "core/Flags.h"
#include "plugin/vst/Opcodes.h"

#include <cstddef>
#include <cstdint>

namespace velk::vst {

inline constexpr std::int32_t kEffectMagic = 0x56737450;  // 'VstP'
inline constexpr std::int32_t kVstVersion = 2400;

// The most characters a host has room for; the terminating NUL comes on top.
inline constexpr std::size_t kParameterTextLength = 8;
inline constexpr std::size_t kProgramNameLength = 24;
inline constexpr std::size_t kIdentityLength = 63;

struct AEffect;

using audioMasterCallback = std::intptr_t (*)(AEffect*, HostOpcode, std::int32_t index, std::intptr_t value,
                                              void* pointer, float option);
using DispatchFunction = std::intptr_t (*)(AEffect*, EffectOpcode, std::int32_t index, std::intptr_t value,
                                           void* pointer, float option);
using ProcessFunction = void (*)(AEffect*, float** inputs, float** outputs, std::int32_t frames);
using ProcessDoubleFunction = void (*)(AEffect*, double** inputs, double** outputs, std::int32_t frames);
using SetParameterFunction = void (*)(AEffect*, std::int32_t index, float value);
using GetParameterFunction = float (*)(AEffect*, std::int32_t index);
/// The type of the DLL's two exports.
using EntryFunction = AEffect* (*)(audioMasterCallback);

enum class EffectFlag : std::uint32_t {
    HasEditor = 1 << 0,
    CanReplacing = 1 << 4,
    ProgramChunks = 1 << 5,
    IsSynth = 1 << 8,
};

/// One plug-in instance as the host holds it.
struct AEffect {
    std::int32_t magic;
    DispatchFunction dispatcher;
    ProcessFunction process;  ///< The entry of hosts older than 2.4.
    SetParameterFunction setParameter;
    GetParameterFunction getParameter;
    std::int32_t numPrograms;
    std::int32_t numParams;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    Flags<EffectFlag> flags;
    std::intptr_t hostReserved[2];
    std::int32_t initialDelay;  ///< The latency in samples.
    std::int32_t unused[2];
    float ioRatio;
    void* object;  ///< The plug-in's to use.
    void* user;    ///< The host's to use.
    std::int32_t uniqueID;
    std::int32_t version;
    ProcessFunction processReplacing;
    ProcessDoubleFunction processDoubleReplacing;
    char padding[56];
};

enum class CanDo : std::int32_t { No = -1, Unknown = 0, Yes = 1 };

enum class VstPlugCategory : std::int32_t { Unknown = 0, Effect = 1, Synth = 2, Mastering = 4, RoomFx = 6 };

enum class EventType : std::int32_t { Midi = 1, SysEx = 6 };

/// What every event starts with.
struct VstEvent {
    EventType type;
    std::int32_t byteSize;
    std::int32_t deltaFrames;  ///< The event's position in the coming block.
    std::int32_t flags;
};

struct VstMidiEvent : VstEvent {
    std::int32_t noteLength;  ///< Frames; 0 when unknown.
    std::int32_t noteOffset;
    std::uint8_t midiData[4];
    std::int8_t detune;  ///< Cents.
    std::uint8_t noteOffVelocity;
    std::uint8_t padding[2];
};

/// The head of a list of events: in the host's memory `events` goes on for `numEvents` entries.
struct VstEvents {
    std::int32_t numEvents;
    std::intptr_t reserved;
    VstEvent* events[2];
};

enum class TimeFlag : std::uint32_t {
    TransportChanged = 1 << 0,
    TransportPlaying = 1 << 1,
    PpqPosValid = 1 << 9,
    TempoValid = 1 << 10,
    BarsValid = 1 << 11,
};

struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoseconds;
    double ppqPos;       ///< Quarter notes since the start of the song.
    double tempo;        ///< Beats per minute.
    double barStartPos;  ///< Where the current bar started, in quarter notes.
    double cycleStartPos;
    double cycleEndPos;
    std::int32_t timeSignature[2];
    std::int32_t timeCode[2];
    std::int32_t samplesToNextClock;
    Flags<TimeFlag> flags;
};

enum class PinFlag : std::uint32_t { Active = 1 << 0, Stereo = 1 << 1 };

enum class SpeakerArrangement : std::int32_t { Empty = -1, Mono = 0, Stereo = 1 };

struct VstPinProperties {
    char label[64];
    Flags<PinFlag> flags;
    SpeakerArrangement arrangementType;
    char shortLabel[8];
    char padding[48];
};

struct ERect {
    std::int16_t top, left, bottom, right;
};

struct VstKeyCode {
    /// The arrow keys, as values of `virtualKey`.
    static constexpr std::uint8_t kUp = 12;
    static constexpr std::uint8_t kDown = 14;

    std::int32_t character;
    std::uint8_t virtualKey;
    std::uint8_t modifiers;
};

/// Picks a size or an offset by the width of the build.
constexpr std::size_t byWidth(std::size_t for32Bits, std::size_t for64Bits) {
    return sizeof(void*) == 4 ? for32Bits : for64Bits;
}

static_assert(sizeof(AEffect) == byWidth(144, 192));
static_assert(offsetof(AEffect, dispatcher) == byWidth(4, 8));
static_assert(offsetof(AEffect, numPrograms) == byWidth(20, 40));
static_assert(offsetof(AEffect, flags) == byWidth(36, 56));
static_assert(offsetof(AEffect, initialDelay) == byWidth(48, 80));
static_assert(offsetof(AEffect, object) == byWidth(64, 96));
static_assert(offsetof(AEffect, uniqueID) == byWidth(72, 112));
static_assert(offsetof(AEffect, processReplacing) == byWidth(80, 120));
static_assert(sizeof(VstEvent) == 16 && sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstEvents, events) == byWidth(8, 16));
static_assert(sizeof(VstTimeInfo) == 88 && offsetof(VstTimeInfo, tempo) == 32 && offsetof(VstTimeInfo, flags) == 84);
static_assert(sizeof(VstPinProperties) == 128 && offsetof(VstPinProperties, flags) == 64);
static_assert(sizeof(ERect) == 8 && sizeof(VstKeyCode) == 8);

}  // namespace velk::vst
