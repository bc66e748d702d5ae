/*
 * Scales regions, stores their two ends but not their names, and joins a replaced region to its
 * neighbours.
 */
#include "sampler/Region.h"

#include "core/Saturate.h"
#include "storage/Dictionary.h"

#include <cmath>

namespace velk {

Region Region::scaled(float factor) const {
    // Calculated in double, since a float cannot hold every frame number above 16777216. Results
    // beyond the range of int are limited to it.
    const auto scale = [factor](int frame) { return saturateToInt(std::llrint(frame * double{factor})); };
    return {scale(start), scale(end)};
}

void Region::read(const Dictionary& entry) {
    entry.getInt("start", start);
    entry.getInt("end", end);
}

void Region::write(Dictionary& entry) const {
    entry.setInt("start", start);
    entry.setInt("end", end);
}

void replaceRegion(std::span<Region> row, std::size_t index, const Region& region) {
    if (index >= row.size()) return;
    row[index] = region;
    // Only the touching ends move: 0-10, 10-20, 20-30 with 12-18 in the middle becomes 0-12,
    // 12-18, 18-30.
    if (index > 0) row[index - 1].end = row[index].start;
    if (index + 1 < row.size()) row[index + 1].start = row[index].end;
}

}  // namespace velk
