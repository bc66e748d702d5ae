/*
 * Reads dropped text as a dictionary and reports a sample or a host's audio region in it as a
 * message with a path, a start and a length. One text can yield both: the sample is tried first,
 * then the host's document. Either way the region passes through dropRegion to this object's own
 * receive, where a dropped file goes directly.
 */
#include "gui/dragdrop/DragDropHandler.h"

#include "core/Log.h"
#include "core/Saturate.h"
#include "core/bus/WindowMessage.h"
#include "sampler/Sample.h"
#include "storage/Resources.h"

#include <algorithm>

namespace velk {
namespace {

constexpr int kDefaultRegionLength = 10000;

}  // namespace

bool DragDropHandler::dropText(std::string_view text, Point point) {
    Dictionary dropped;
    if (!dropped.parse(text)) return true;
    logLine(LogLevel::Trace, "dropped dictionary %s", std::string(text).c_str());
    dropSample(dropped, point);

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
    // The message only points to the caller's string, so a receiver that needs the path later must
    // copy it.
    receive(WindowMessage(this, WindowCode::FileDropped, point, &path));
    return true;
}

void DragDropHandler::dropSample(const Dictionary& dropped, Point point) {
    const Dictionary::View item = dropped.getDictionary("samples/sample");
    if (!item) return;
    Region region(0, kDefaultRegionLength);
    if (const Dictionary::View zone = dropped.getDictionary("zone")) region.read(*zone);

    // The sample stays only if whoever takes the drop acquires it.
    Resources& resources = *getResources();
    const Resources::Bracket bracket(resources);
    try {
        const std::string id = resources.readSample(*item);
        logLine(LogLevel::Trace, "dropped sample %s", id.c_str());
        dropRegion(resources.getSampleFile(id).getPath(), region.start, region.end, point);
    } catch (const Exception::SampleDataCorrupt&) {
        logLine(LogLevel::Error, "the dropped sample is damaged");
    }
}

void DragDropHandler::dropHostRegion(const Dictionary& region, Point point) {
    const int start = region.getInt("start");
    // The sum is made in 64 bits: a start of 2000000000 and a length of 1000000000 would overflow
    // an int.
    const std::int64_t end =
        region.hasValue("end") ? region.getInt("end") : std::int64_t{start} + region.getInt("length");
    dropRegion(region.getString("filename"), start, end, point);
}

void DragDropHandler::dropRegion(std::string path, int start, std::int64_t end, Point point) {
    // A region that ends before it starts becomes empty: from 500 to 200 gives -300, which is
    // raised to 0.
    const int length = std::max(saturateToInt(end - start), 0);
    receive(WindowMessage(this, WindowCode::TextDropped, point, DropRegion{std::move(path), start, length}));
}

}  // namespace velk
