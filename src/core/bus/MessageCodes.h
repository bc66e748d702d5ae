#pragma once

#include <cstdint>

namespace velk {

enum class MessageKind { None = 0, Control, Midi, Parameter, Plugin, Resource, Window, Timer, System };

enum class ControlCode : std::uint32_t {
    PointerEntered = 4,  ///< Data: the control.
    PointerLeft = 5,     ///< Data: the control.
    BeginEdit = 6,       ///< A gesture starts. Data: the control.
    EndEdit = 7,         ///< Data: the control.
    Expand = 8,
    Collapse = 9,
    HelpRequested = 10,  ///< The help panel takes it as HelpShown.
    HelpShown = 11,
    HelpHidden = 12,
    MenuCommand = 13,  ///< A context-menu entry was chosen. Data: its command.
};

enum class MidiCode : std::uint32_t {
    NoteOn = 0,   ///< Data: the Note.
    NoteOff = 1,  ///< Data: the Note.
    Controller = 2,
    TuningChanged = 3,
};

enum class ParameterCode : std::uint32_t {
    /// From a parameter: its value changed. To a parameter: take this normalised value.
    /// Data: the plain value in the parameter's own type.
    ValueChanged = 2000,
    Reset = 2001,     ///< To a parameter: return to the default.
    SetExtra = 2002,  ///< To a numeric parameter. Data: the extra value.
};

enum class PluginCode : std::uint32_t {
    ProgramSelected = 0,  ///< Data: the program's index.
    PresetsModified = 1,
    PresetsClean = 2,
    SenderGoesAway = 3,
    EffectChanged = 4,
};

enum class ResourceCode : std::uint32_t { SampleRegistered = 0, SkinChanged = 1 };

enum class WindowCode : std::uint32_t {
    LeftDown = 3000,
    LeftDoubleClick = 3001,
    LeftUp = 3002,
    RightDown = 3003,
    RightDoubleClick = 3004,
    RightUp = 3005,
    PointerMoved = 3006,
    FocusGained = 3007,
    FocusLost = 3008,       ///< Also sent when the pointer leaves the window.
    PointerDragged = 3009,  ///< To the control that holds the capture.
    Scroll = 3010,          ///< Value controls take it as Wheel.
    Wheel = 3011,           ///< Data: the signed delta, 120 a notch.
    PointerEntered = 3012,
    HitTest = 3013,  ///< A control answers whether it is the target at the point.
    PointerLeft = 3014,
    Redraw = 3015,           ///< Data: the Rect, or null for the whole editor.
    MeasureMenuItem = 3016,  ///< Data: the system's record.
    DrawMenuItem = 3017,     ///< Data: the system's record.
    DragEntered = 3018,
    DragOver = 3019,
    DragLeft = 3020,
    FileDropped = 3021,  ///< Data: the path, a `const std::string`.
    TextDropped = 3022,  ///< A description of a region: the message's DropRegion.
    Idle = 3023,
    KeyDown = 3024,
    KeyUp = 3025,
    DrawToContext = 3026,  ///< Data: the device context.
};

enum class TimerCode : std::uint32_t { Tick = 4000 };

enum class SystemCode : std::uint32_t {
    DeferredWork = 3004,       ///< Delivered by a Thread.
    SampleRateChanged = 3005,  ///< Data: the rate in hertz.
};

/// Where a parameter's new value comes from.
enum class Source {
    Host = 0,
    Loaded = 1,  ///< Stored state: a preset, program or bank.
    Editor = 2,
    Internal = 3,
    Midi = 4,
    Greeting = 7,  ///< The present value, sent to a listener that has just tuned in.
};

// clang-format off
constexpr MessageKind kindOf(ControlCode)   { return MessageKind::Control; }
constexpr MessageKind kindOf(MidiCode)      { return MessageKind::Midi; }
constexpr MessageKind kindOf(ParameterCode) { return MessageKind::Parameter; }
constexpr MessageKind kindOf(PluginCode)    { return MessageKind::Plugin; }
constexpr MessageKind kindOf(ResourceCode)  { return MessageKind::Resource; }
constexpr MessageKind kindOf(WindowCode)    { return MessageKind::Window; }
constexpr MessageKind kindOf(TimerCode)     { return MessageKind::Timer; }
constexpr MessageKind kindOf(SystemCode)    { return MessageKind::System; }
// clang-format on

}  // namespace velk
