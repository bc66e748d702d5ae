#pragma once

#include "plugin/vst/BinaryInterface.h"

namespace velk::vst {

/// The editor as a host drives it. [editor thread]
class AEffEditor {
public:
    AEffEditor() = default;
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    /// The rectangle stays valid until the next call.
    virtual bool getRect(ERect*& rect) = 0;
    virtual bool open(void* parentWindow) = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
    virtual void idle() {}

    // False leaves the key to the host.
    virtual bool onKeyDown(const VstKeyCode& /*key*/) { return false; }
    virtual bool onKeyUp(const VstKeyCode& /*key*/) { return false; }
    virtual bool setKnobMode(int /*mode*/) { return false; }
};

}  // namespace velk::vst
