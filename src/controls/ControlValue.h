#pragma once

#include "controls/Control.h"

#include <map>
#include <string>
#include <string_view>

namespace velk {

/// The base of the controls that show and edit one number, by dragging, the wheel and the arrow keys. The number
/// lives in the bound parameter or, without one, in the control.
class ControlValue : public Control {
public:
    explicit ControlValue(Editor* editor, const Rect& bounds = {}) : Control(editor, bounds) {}

    bool read(const Dictionary& entry) override;
    bool write(Dictionary& dictionary) const override;
    bool receive(const Message& message) override;

    /// [any thread] From 0 to 1 across the part of the parameter's range that the control covers.
    [[nodiscard]] float getNormalizedValue() const;
    /// [any thread] Clamps or wraps, and sets the parameter as an edit of the user's. A value that is not finite is
    /// ignored.
    void setNormalizedValue(float value);

    /// Further parameters that a widget drives, by an index of its own. Empty for an index that has none.
    [[nodiscard]] std::string getExtraParameterName(int index) const;
    void setExtraParameterName(int index, std::string_view name) { extraParameterNames_[index] = name; }

    /// A button that stays on refuses to be switched off.
    [[nodiscard]] bool getStayOn() const { return stayOn_; }
    void setStayOn(bool stayOn) { stayOn_ = stayOn; }
    [[nodiscard]] float getDragSpeed() const { return dragSpeed_; }
    void setDragSpeed(float speed) { dragSpeed_ = speed; }

protected:
    /// What one pixel of a drag adds to the value at a drag speed of 1.
    static constexpr float kValuePerPixel = 0.0025f;

    /// [any thread] What stands in for the normalised value of a missing parameter.
    [[nodiscard]] float getOwnValue() const { return ownValue_; }

    [[nodiscard]] bool isDragging() const { return dragging_; }
    /// The point of the press, until the release.
    [[nodiscard]] Point getDragAnchor() const { return dragAnchor_; }
    void setDragAnchor(Point point) { dragAnchor_ = point; }
    [[nodiscard]] float getValueAtPress() const { return valueAtPress_; }

    /// What is left of a movement once the first `zone` in either direction is taken off.
    [[nodiscard]] static float beyondDeadZone(float movement, float zone);
    /// Makes a drag that crosses the detent rest on it for `band` of its travel.
    [[nodiscard]] float catchAtDetent(float value, float band) const;

private:
    enum class PressMode { Drag = 0, Increment = 1 };

    /// Far outside 0..1, where no drag gets.
    static constexpr float kNoDetent = 667.0f;

    bool onPress(const WindowMessage& press);
    void onRelease();
    bool onDrag(Point point);
    void onWheel(int delta);
    bool onKey(const KeyEvent& key);
    void resetParameter();
    [[nodiscard]] float getStep() const;
    [[nodiscard]] float wrapAround(float value) const;

    float minimum_ = 0.0f;  ///< The parameter's normalised value at the control's low end.
    float maximum_ = 1.0f;
    CopyableAtomic<float> ownValue_ = 0.0f;
    float dragSpeed_ = 1.0f;
    float detent_ = kNoDetent;
    bool stayOn_ = false;
    bool wrap_ = false;
    PressMode pressMode_ = PressMode::Drag;
    std::map<int, std::string> extraParameterNames_;

    bool dragging_ = false;
    Point dragAnchor_;
    float valueAtPress_ = 0.0f;
};

}  // namespace velk
