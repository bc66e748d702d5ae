#include "gui/dragdrop/DragDropHandler.h"

#include "core/Log.h"
#include "core/bus/WindowMessage.h"
#include "storage/Dictionary.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velk {

bool DragDropHandler::dropText(std::string_view text, Point point) {
    Dictionary dropped;
    if (!dropped.parse(text)) return true;
    logLine(LogLevel::Trace, "dropped dictionary %s", std::string(text).c_str());

    // A host's description is a whole document of its own.
    const Dictionary::View wrapped = dropped.getChildByTag("vst-xml");
    if (!wrapped && dropped.getName() != "vst-xml") return false;
    if (const Dictionary::View region = (wrapped ? *wrapped : dropped).getChildByTag("region")) {
        const Dictionary::View segment = region->getChildByTag("segment");
        dropHostRegion(segment ? *segment : *region, point);
    }
    return true;
}

bool DragDropHandler::dropFile(const std::string& path, Point point) {
    receive(WindowMessage(this, WindowCode::TextDropped, point, &path));
    return true;
}

void DragDropHandler::dropHostRegion(const Dictionary& region, Point point) {
    const int start = region.getInt("start");
    const std::int64_t end = region.find<int>("end").value_or(0);
    const std::int64_t length = region.hasValue("end") ? end - start : region.getInt("length");
    const auto fitted = static_cast<int>(std::clamp<std::int64_t>(length, 0, std::numeric_limits<int>::max()));
    receive(
        WindowMessage(this, WindowCode::FileDropped, point, DropRegion{region.getString("filename"), start, fitted}));
}

}  // namespace velk
