// How a control reads its entry of the controls file.

#include "controls/Control.h"

#include "controls/base/SkinReader.h"
#include "core/Text.h"
#include "gui/Bitmap.h"
#include "gui/Editor.h"
#include "params/Parameter.h"
#include "params/Settings.h"
#include "plugin/Module.h"

#include <utility>

namespace velk {
namespace {

using enum ControlFlag;

// A key that the entry lacks leaves its flag as it was, so flags set before the reading survive.
constexpr std::pair<std::string_view, ControlFlag> kFlagKeys[] = {
    {"autoreset", AutoReset},
    {"editable", Editable},
    {"focusable", Focusable},
    {"enabled", Enabled},
    {"showvalue", ShowValue},
    {"export", Export},
    {"clickthrough", ClickThrough},
    {"live", Live},
    {"textentry", TextEntry},
    {"learn", Learn},
    {"modal", Modal},
    {"opaque", Opaque},
};

constexpr int kThumbnailDivisor = 4;

// The clone attribute of the parameter element comes first; that of the class element is asked
// only when the first yields none. Text without a leading number gives clone 0.
int readCloneIndex(const Dictionary& entry) {
    std::string text;
    if (!entry.getString("parameter", text, 0, Dictionary::kClone))
        entry.getString("class", text, 0, Dictionary::kClone);
    return parseLeadingNumber<int>(text).value_or(0);
}

}  // namespace

bool Control::read(const Dictionary& entry) {
    const SkinReader skin(entry);
    skin.read("id", id_);
    skin.read("label", label_);
    skin.read("tooltip", tooltip_);
    skin.readWord("tooltip", tooltipPlacement_,
                  {{"horizontal", TooltipPlacement::Horizontal},
                   {"vertical", TooltipPlacement::Vertical},
                   {"mouse", TooltipPlacement::Mouse}},
                  "placement");
    look_.read(entry);
    // Needs the background bitmap that look_ has just read, and must come before the thumbnail,
    // which takes its defaults from bounds_.
    readBounds(entry);
    if (const auto element = entry.getDictionary("thumbnail")) readThumbnail(*element);
    skin.read("zorder", zOrder_);
    if (float alpha = 1.0f; skin.read("transparency", alpha)) setAlpha(alpha);
    // Comes after the thumbnail, which sets Visible, so that an entry with visible off can still
    // hide a collapsed control.
    readFlags(entry);
    readParameters(entry);
    return true;
}

void Control::readBounds(const Dictionary& entry) {
    const Rect fallback = look_.backgroundBitmap ? look_.backgroundBitmap->getBounds() : bounds_;
    const int width = entry.getInt("width");
    const int height = entry.getInt("height");
    // A size of 0 counts as not given, for each direction by itself: width 60 and height 0 with a
    // bitmap of 120 by 40 give 60 by 40. Without a bitmap the present size stays.
    setBounds({entry.getInt("x"), entry.getInt("y"), width != 0 ? width : fallback.getWidth(),
               height != 0 ? height : fallback.getHeight()});
}

void Control::readThumbnail(const Dictionary& element) {
    // By default the thumbnail keeps the control's corner and takes a quarter of each side, 50 by
    // 25 for a control of 200 by 100. The division drops the remainder, so a side under 4 pixels
    // becomes 0.
    Point corner = bounds_.getTopLeft();
    int width = bounds_.getWidth() / kThumbnailDivisor;
    int height = bounds_.getHeight() / kThumbnailDivisor;
    const SkinReader skin(element);
    skin.read("x", corner.x);
    skin.read("y", corner.y);
    skin.readPositive("width", width);
    skin.readPositive("height", height);
    thumbnail_ = {corner.x, corner.y, width, height};
    setFlags({Collapsed, Visible});
    invalidate();
}

void Control::readFlags(const Dictionary& entry) {
    if (const auto visible = entry.find<bool>("visible")) setVisible(*visible);
    if (entry.getBool("draggable")) setFlags(Draggable);
    if (entry.getBool("noclip")) clipMode_ = ClipMode::Unclipped;
    for (const auto& [key, flag] : kFlagKeys) {
        if (const auto on = entry.find<bool>(key)) setFlags(flag, *on);
    }

    // The table above reads the same key as a boolean; here its text is searched for words. The
    // test for never comes last and takes ShowValue away even after mouseover, though
    // ShowValueOnHover then stays set.
    const std::string showValue = entry.getString("showvalue");
    if (showValue.find("mouseover") != std::string::npos) setFlags({ShowValue, ShowValueOnHover});
    if (showValue.find("never") != std::string::npos) clearFlags(ShowValue);
}

void Control::readParameters(const Dictionary& entry) {
    // The names first: once the control follows one, other threads compare their messages with all of them.
    entry.getString("altreverse", altReverseName_);
    if (const auto element = entry.getDictionary("visibility")) visibility_.read(*element);
    // Must be known before the lookup by name below, which takes it too.
    cloneIndex_ = readCloneIndex(entry);

    const Settings* settings = editor_ ? editor_->getSettings() : nullptr;
    const std::string name = entry.getString("parameter");
    if (Parameter* parameter = settings ? settings->findParameter(name, cloneIndex_) : nullptr) {
        Module* module = editor_->getOwner();
        if (module && parameter->testFlags(ParameterFlag::Automatable)) module->tuneIn(parameter);
    }
    // The name is set even when no parameter was found, for instance without an editor. An entry
    // that names none keeps the present one.
    if (!name.empty()) setParameterName(name);

    follow(altReverseName_);
    follow(visibility_.getParameterName());
    if (const auto list = entry.getArray("listento")) {
        for (const auto& item : list->getChildren("string")) follow(item->getAttribute(Dictionary::kValue));
    }
}

bool Control::write(Dictionary& dictionary) const {
    dictionary.addDictionary(id_);
    return true;
}

}  // namespace velk
