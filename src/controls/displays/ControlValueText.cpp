/*
 * Draws the parameter's own text between two fixed strings, in a font, colour and alignment taken
 * from the skin. The text is put together anew on each draw, so nothing has to be kept in step
 * with the parameter.
 */
#include "controls/displays/ControlValueText.h"

#include "controls/base/SkinReader.h"
#include "gui/Canvas.h"
#include "params/Parameter.h"

namespace velk {

std::unique_ptr<Control> ControlValueText::clone() const {
    return std::make_unique<ControlValueText>(*this);
}

bool ControlValueText::read(const Dictionary& entry) {
    ControlValue::read(entry);
    const SkinReader skin(entry);
    skin.read("prefix", prefix_);
    skin.read("postfix", postfix_);
    skin.readColor("textcolor", color_);
    // The font keeps its size unless readPositive accepts the entry, and likewise its alignment
    // unless the word is one of the three below.
    if (float size = 0.0f; skin.readPositive("fontsize", size)) font_.setSize(size);
    Align side = Align::Left;
    if (skin.readWord("align", side, {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}}))
        font_.setAlignment({side, Align::Top});
    return true;
}

std::string ControlValueText::getText() const {
    const Parameter* parameter = getParameter();
    // Without a parameter the prefix and postfix are dropped too, so no lone unit is left
    // standing.
    return parameter ? prefix_ + parameter->getText() + postfix_ : std::string();
}

void ControlValueText::draw(Canvas& canvas, const Rect& /*dirty*/) {
    canvas.setFont(font_);
    canvas.setTextColor(color_);
    drawText(canvas, getLocalRect(), getText());
}

}  // namespace velk
