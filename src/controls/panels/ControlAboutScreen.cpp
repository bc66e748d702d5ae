/*
 * Shows a text about the plugin and its skin, which fades in step by step as it is painted.
 * receive does no more than note what a parameter change asks for; update then rebuilds the text
 * and changes the visibility. Each draw that finds the screen not yet opaque raises the opacity,
 * which leads to the next draw. Presses are sorted by onPress into those on the inner panel and
 * those that close the screen.
 */
#include "controls/panels/ControlAboutScreen.h"

#include "controls/panels/ControlContainer.h"
#include "core/Mission.h"
#include "gui/Canvas.h"
#include "params/Parameter.h"
#include "plugin/PluginInfo.h"
#include "storage/Resources.h"

#include <algorithm>

namespace velk {
namespace {

constexpr int kFrontmost = 0;
constexpr int kAboutFont = 7;
constexpr float kFirstOpacity = 0.01f;
constexpr float kOpacityPerPaint = 0.02f;
constexpr std::string_view kInnerPanelId = "special::trigger";

}  // namespace

ControlAboutScreen::ControlAboutScreen(Editor* editor, const Rect& bounds) : Control(editor, bounds) {
    setZOrder(kFrontmost);
}

std::unique_ptr<Control> ControlAboutScreen::clone() const {
    return std::make_unique<ControlAboutScreen>(*this);
}

bool ControlAboutScreen::read(const Dictionary& entry) {
    Control::read(entry);
    if (const auto box = entry.getDictionary("text"))
        textRect_ = {box->getInt("x"), box->getInt("y"), box->getInt("width"), box->getInt("height")};
    if (const auto description = entry.getDictionary("trigger")) {
        Control& panel = addChild(std::make_unique<ControlContainer>(getEditor()));
        panel.read(*description);
        // After read, so that an id in the skin's description cannot replace the one
        // findInnerPanel looks for.
        panel.setId(kInnerPanelId);
        // Lets presses on the panel come to this screen, where onPress tests them against the
        // panel itself.
        panel.setFlags(ControlFlag::ClickThrough);
    }
    return true;
}

void ControlAboutScreen::initialize() {
    Control::initialize();
    tuneIn(getResources());
    buildText();
}

void ControlAboutScreen::buildText() {
    const PluginInfo& info = Mission::getPluginInfo();
    text_ = info.getProductName() + " " + info.getVersionString() + "\n" + info.getLegalNotice() + "\n\n" +
            info.getSkinInfo();
    redraw();
}

Control* ControlAboutScreen::findInnerPanel() const {
    const auto panel = std::ranges::find(getChildren(), kInnerPanelId, &Control::getId);
    return panel == getChildren().end() ? nullptr : panel->get();
}

bool ControlAboutScreen::receive(const Message& message) {
    if (message.is(WindowCode::LeftDown, WindowCode::RightDown)) return onPress(message.as<WindowMessage>()->point);
    if (message.is(ResourceCode::SkinChanged)) {
        requestUpdate();
        return true;
    }
    const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged);
    if (change && isFromOwnParameter(*change)) {
        request_ = change->data.asBool() ? Request::Show : Request::Hide;
        requestUpdate();
    }
    return message.is(WindowCode::PointerEntered);
}

void ControlAboutScreen::update() {
    Control::update();
    buildText();
    // Taken and cleared in one step, so a request is acted on once and one that arrives meanwhile
    // waits for the next update. Of several requests before an update, the last counts.
    const Request request = request_.exchange(Request::None);
    // Before the screen becomes visible, or it could be painted once at its old opacity.
    if (request == Request::Show) fadeTo(kFirstOpacity);
    if (request != Request::None) setFlags(ControlFlag::Visible, request == Request::Show);
}

bool ControlAboutScreen::onPress(Point point) {
    // The panel expects the point in its own coordinates.
    if (Control* panel = findInnerPanel(); panel && panel->contains(point - panel->getBounds().getTopLeft())) {
        panel->toggleFlags(ControlFlag::Visible);
        return true;
    }
    clearFlags(ControlFlag::Visible);
    // Or the button that opened the screen would stay on, and take two clicks to open it again.
    if (Parameter* trigger = getParameter()) trigger->setNormalized(0.0f, Source::Internal);
    return false;
}

void ControlAboutScreen::draw(Canvas& canvas, const Rect& /*dirty*/) {
    canvas.setFont(Mission::getPluginInfo().getFont(kAboutFont));
    canvas.setTextColor(getTextColor());
    canvas.drawText(text_, textRect_);
    // From 0.01 in steps of 0.02, the fiftieth step passes 1 and ends the fade.
    if (opacity_ < 1.0f) fadeTo(opacity_ + kOpacityPerPaint);
}

/// Asks for the next paint, which takes the next step.
void ControlAboutScreen::fadeTo(float opacity) {
    opacity_ = opacity;
    setAlpha(opacity);
}

}  // namespace velk
