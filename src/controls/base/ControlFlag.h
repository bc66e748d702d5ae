#pragma once

#include "core/Flags.h"

#include <cstdint>

namespace velk {

enum class ControlFlag : std::uint64_t {
    RedrawPending = 0x1,
    Editable = 0x2,   ///< Takes input.
    Draggable = 0x4,  ///< Can be moved with the mouse.
    OwnLayer = 0x8,   ///< Its alpha is low enough to need a layer.
    Visible = 0x10,
    ShowValue = 0x20,         ///< The tooltip reads out the parameter.
    ShowValueOnHover = 0x40,  ///< The readout shows as soon as the pointer enters.
    Enabled = 0x80,           ///< Otherwise it is dimmed and never hit.
    Export = 0x100,
    Live = 0x200,
    AutoReset = 0x400,          ///< A release resets the parameter.
    TextEntry = 0x800,          ///< A double click opens the edit box.
    ContinuousRedraw = 0x1000,  ///< Every paint asks for the next.
    ClickThrough = 0x2000,      ///< Neither it nor its children are ever hit.
    Learn = 0x4000,             ///< Offers MIDI learn.
    Focusable = 0x8000,
    Collapsed = 0x10000,  ///< Shown in its thumbnail rectangle.
    Modal = 0x20000,
    AcceptsDrops = 0x40000,
    DropHighlight = 0x80000,  ///< An acceptable drag is over it.
    Horizontal = 0x400000,    ///< Its value follows horizontal movement.
    Opaque = 0x800000,        ///< Hit even where its background bitmap is transparent.
};
using ControlFlags = Flags<ControlFlag>;

/// Whose flags count.
enum class FlagScope {
    Own = 0,
    AllInChain = 1,  ///< Set on the control and on every ancestor.
    AnyInChain = 2,  ///< Set on the control or on an ancestor.
};

}  // namespace velk
