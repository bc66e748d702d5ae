/*
 * Draws a line of text and, with autoscroll, moves it left like a ticker when it is too wide. A
 * change of the parameter sets an atomic flag, and update() fetches the new text. Both setText()
 * and read() restart the ticker, as its length depends on the text and the font.
 */
#include "controls/panels/ControlText.h"

#include "controls/base/SkinReader.h"
#include "core/bus/TimerMessage.h"
#include "gui/Canvas.h"
#include "params/Parameter.h"

#include <utility>

namespace velk {

ControlText::ControlText(Editor* editor, std::string text, const Rect& bounds)
    : Control(editor, bounds), text_(std::move(text)) {
    setEditable(false);
    addTimer(kTickerTag, kTickerPeriodMs);
}

std::unique_ptr<Control> ControlText::clone() const {
    return std::make_unique<ControlText>(*this);
}

bool ControlText::read(const Dictionary& entry) {
    const SkinReader skin(entry);
    skin.readColor("textcolor", textColor_);
    if (float size = 0.0f; skin.readPositive("fontsize", size)) textFont_.setSize(size);
    skin.read("autoscroll", autoscroll_);
    const bool result = Control::read(entry);
    // Comes last, when the font, the autoscroll setting and all that the base class reads are in
    // place.
    restartTicker();
    return result;
}

bool ControlText::receive(const Message& message) {
    if (message.is(ParameterCode::ValueChanged) && getParameter()) {
        parameterChanged_.store(true, std::memory_order_release);
        requestUpdate();
        return true;
    }
    if (!isTick(message, kTickerTag)) return Control::receive(message);
    advanceTicker();
    return true;
}

void ControlText::draw(Canvas& canvas, const Rect& /*dirty*/) {
    canvas.setTextColor(textColor_);
    canvas.setFont(textFont_);
    Rect box = getLocalRect();
    box.deflate(margins_.x, margins_.y);
    box.left += tickerOffset_;
    drawText(canvas, box, text_);
    // The next copy follows once its start comes into view. In a control 100 wide without margins,
    // with a ticker length of 250, it is skipped at offset -100 (x = 150) and drawn at -180 (x =
    // 70).
    if (getTimer(kTickerTag).isRunning() && box.left + tickerLength_ < getLocalRect().getWidth())
        drawText(canvas, box + Point(tickerLength_, 0), text_);
}

void ControlText::setText(std::string_view text) {
    text_ = text;
    restartTicker();
    redraw();
}

void ControlText::update() {
    Control::update();
    const Parameter* parameter = getParameter();
    if (parameterChanged_.exchange(false) && parameter) setText(parameter->getText());
}

void ControlText::restartTicker() {
    tickerOffset_ = 0;
    EditorTimer& ticker = getTimer(kTickerTag);
    ticker.stop();
    if (!autoscroll_) return;
    const int width = Canvas::measureText(text_, textFont_).getWidth();
    tickerLength_ = width + kTickerGap;
    // A text exactly as wide as the control already runs; the margins don't count here.
    if (width >= getLocalRect().getWidth()) ticker.start();
}

void ControlText::advanceTicker() {
    tickerOffset_ -= kTickerStep;
    // Adding the length instead of setting zero keeps the remainder, so the text doesn't jump:
    // with a length of 251, -252 becomes -1.
    if (tickerOffset_ <= -tickerLength_) tickerOffset_ += tickerLength_;
    redraw();
}

}  // namespace velk
