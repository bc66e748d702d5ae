#pragma once

#include "controls/Control.h"
#include "core/threads/CopyableAtomic.h"

#include <memory>
#include <string>
#include <string_view>

namespace velk {

/// One line of text, its own or its parameter's. With "autoscroll", a text that does not fit runs by like a ticker.
class ControlText : public Control {
public:
    explicit ControlText(Editor* editor, std::string text = {}, const Rect& bounds = {});

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    [[nodiscard]] const std::string& getText() const { return text_; }
    virtual void setText(std::string_view text);
    void setMargins(int horizontal, int vertical) { margins_ = {horizontal, vertical}; }
    /// How far the ticker has moved the text: zero or less.
    [[nodiscard]] int getTickerOffset() const { return tickerOffset_; }

protected:
    void update() override;

    /// The text has a font of its own, sized by "fontsize" in pixels; "textsize" does not apply.
    [[nodiscard]] Font& getTextFont() { return textFont_; }
    [[nodiscard]] Point getMargins() const { return margins_; }

private:
    static constexpr FourCC kTickerTag = fourCC("CTst");
    static constexpr int kTickerPeriodMs = 100;
    static constexpr int kTickerStep = 2;  ///< Pixels a tick.
    static constexpr int kTickerGap = 50;  ///< Pixels between the end of the text and its next start.

    void restartTicker();
    void advanceTicker();

    std::string text_;
    Font textFont_;
    Color textColor_ = Color::black;
    Point margins_;
    bool autoscroll_ = false;
    int tickerOffset_ = 0;
    int tickerLength_ = 0;  ///< The text and the gap.
    CopyableAtomic<bool> parameterChanged_ = false;
};

}  // namespace velk
