/*
 * Puts a wrapped control beside a column of CPU meters and hands out the meters by kind. The list
 * of children owns the meter controls, while meters_ holds plain pointers to them for the lookup.
 * Pausing or resuming a kind that has no entry does nothing.
 */
#include "controls/panels/ControlDebugInfo.h"

#include "controls/panels/ControlCPUMeter.h"
#include "gui/Canvas.h"

#include <array>
#include <utility>

namespace velk {
namespace {

constexpr int kColumnWidth = 160;
constexpr Rect kFirstMeter{10, 10, 140, 60};
constexpr int kMeterPitch = 65;
constexpr unsigned kHistoryLength = 100;
constexpr Color kPanelColor{255, 190, 50};

const char* getMeterName(DebugMeter which) {
    constexpr std::array kNames{"engine", "editor", "midi", "usage"};
    return kNames.at(static_cast<std::size_t>(which));
}

}  // namespace

ControlDebugInfo::ControlDebugInfo(Editor* editor, std::unique_ptr<Control> target) : ControlContainer(editor) {
    Rect size = target->getBounds();
    // The panel grows by the column's width and the target then moves right by as much, which
    // frees the left edge for the meters. A target 800 wide gives a panel 960 wide.
    size.right += kColumnWidth;
    setSize(size);
    ControlContainer::addChild(std::move(target)).moveBy({kColumnWidth, 0});
    for (const DebugMeter which : {DebugMeter::Engine, DebugMeter::Editor, DebugMeter::Midi}) createMeter(which);
}

ControlDebugInfo::ControlDebugInfo(const ControlDebugInfo& other) : ControlContainer(other) {
    // Each pointer is looked up again by id among this panel's own children. Copied as it is, it
    // would refer to a meter of the other panel.
    for (const auto& [which, original] : other.meters_)
        meters_[which] = static_cast<ControlCPUMeter*>(findChild(original->getId()));
}

std::unique_ptr<Control> ControlDebugInfo::clone() const {
    return std::make_unique<ControlDebugInfo>(*this);
}

void ControlDebugInfo::drawBackground(Canvas& canvas, const Rect& dirty) {
    canvas.setBrushColor(kPanelColor);
    canvas.fillRect(dirty);
}

CPUMeter* ControlDebugInfo::createMeter(DebugMeter which) {
    // The count of entries before this one is added gives the row: the first three meters start at
    // y = 10, 75 and 140.
    const Rect bounds = kFirstMeter + Point(0, kMeterPitch * static_cast<int>(meters_.size()));
    auto control = std::make_unique<ControlCPUMeter>(kHistoryLength, getEditor(), bounds);
    control->setLabel(getMeterName(which));
    control->setId("special::meter::" + control->getLabel());
    control->initialize();
    // The plain pointer is taken before the ownership moves to the list of children, which leaves
    // control null.
    meters_[which] = control.get();
    ControlContainer::addChild(std::move(control));
    return getMeter(which);
}

CPUMeter* ControlDebugInfo::getMeter(DebugMeter which) const {
    const auto entry = meters_.find(which);
    return entry != meters_.end() ? &entry->second->getMeter() : nullptr;
}

void ControlDebugInfo::pauseMeter(DebugMeter which) {
    if (CPUMeter* meter = getMeter(which)) meter->pauseSection();
}

void ControlDebugInfo::resumeMeter(DebugMeter which) {
    if (CPUMeter* meter = getMeter(which)) meter->resumeSection();
}

}  // namespace velk
