#pragma once

#include "controls/ControlValue.h"

namespace velk {

/// A lamp of two frames, lit while the last value it heard is the one that the skin chose.
class ControlValueLED : public ControlValue {
public:
    explicit ControlValueLED(Editor* editor, const Rect& bounds = {}) : ControlValue(editor, bounds) {}

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    [[nodiscard]] bool isLit() const { return lit_; }  ///< [any thread]

private:
    SharedPtr<Bitmap> handle_;
    float onValue_ = 0.0f;  ///< Normalised.
    CopyableAtomic<bool> lit_ = false;
};

}  // namespace velk
