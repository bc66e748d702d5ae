#include "params/ParameterKeyranges.h"

#include <algorithm>

namespace velk {
namespace {

/// Keeps the part above `other`, else the part below, and at least one key. A range strictly inside stays as it is.
void giveWay(Range<short>& range, Range<short> other) {
    if (!range.overlaps(other)) return;
    if (range.high >= other.high)
        range.low = static_cast<short>(std::min<int>(other.high + 1, range.high));
    else if (range.low <= other.low)
        range.high = static_cast<short>(std::max<int>(other.low - 1, range.low));
}

}  // namespace

void ParameterKeyranges::setItem(unsigned index, const Range<short>& item, Source source) {
    const ScopedLock lock(getLock());
    ParameterArray::setItem(index, item, source);

    auto& ranges = getItems();
    if (index >= ranges.size()) return;
    for (unsigned other = 0; other < ranges.size(); ++other)
        if (other != index) giveWay(ranges[index], ranges[other]);
    std::ranges::stable_sort(ranges, {}, &Range<short>::low);
}

}  // namespace velk
