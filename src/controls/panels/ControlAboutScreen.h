#pragma once

#include "controls/Control.h"
#include "core/threads/CopyableAtomic.h"

#include <string>

namespace velk {

/// Names the product and the skin's author. It fades in over the editor when its parameter is switched on, and goes
/// at a click. A click on its inner panel, the skin's "trigger", shows and hides that panel instead.
class ControlAboutScreen : public Control {
public:
    explicit ControlAboutScreen(Editor* editor, const Rect& bounds = {});

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    void initialize() override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    [[nodiscard]] const std::string& getText() const { return text_; }

protected:
    void update() override;

private:
    enum class Request { None, Show, Hide };

    void buildText();
    /// Null when the skin gives none.
    [[nodiscard]] Control* findInnerPanel() const;
    bool onPress(Point point);
    void fadeTo(float opacity);

    std::string text_;
    Rect textRect_;
    float opacity_ = 1.0f;
    CopyableAtomic<Request> request_ = Request::None;
};

}  // namespace velk
