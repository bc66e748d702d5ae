/*
 * Keeps the tunings on offer and the one in use. The list holds plain pointers, while a second
 * container owns the tunings and is never emptied here, so a pointer stays good after its tuning
 * leaves the list. Equal temperament is added first and survives truncation, so there is always a
 * tuning to select.
 */
#include "plugin/TuningList.h"

#include "sampler/Tuning.h"

#include <algorithm>

namespace velk {

TuningList::TuningList() {
    Tuning equal;
    equal.setEqualTemperament();
    add(equal);
}

TuningList::~TuningList() = default;

const Tuning* TuningList::get(int index) const {
    return index >= 0 && index < getCount() ? listed_[static_cast<std::size_t>(index)] : nullptr;
}

bool TuningList::select(int index) {
    const Tuning* tuning = get(index);
    if (!tuning) return false;
    currentIndex_ = index;
    current_ = tuning;
    return true;
}

void TuningList::add(const Tuning& tuning) {
    const auto namesake = std::ranges::find_if(listed_, [&](const Tuning* listed) { return *listed == tuning; });
    const auto index = static_cast<int>(namesake - listed_.begin());
    if (index == getCount()) listed_.push_back(&keep(tuning));
    select(index);
}

void TuningList::truncate() {
    listed_.resize(1);
    select(0);
}

const Tuning& TuningList::keep(const Tuning& tuning) {
    // Reading the same tunings again after truncate() finds them here, so repeated loading does
    // not pile up copies.
    const auto twin = std::ranges::find_if(kept_, [&](const auto& kept) { return kept->isIdenticalTo(tuning); });
    return twin != kept_.end() ? **twin : *kept_.emplace_back(std::make_unique<Tuning>(tuning));
}

}  // namespace velk
