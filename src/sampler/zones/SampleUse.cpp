/*
 * Ties each held sample to one counted use in the resources: constructors and factories take it,
 * the destructor gives it back.
 */
#include "sampler/zones/SampleUse.h"

#include "core/Mission.h"
#include "storage/Resources.h"

namespace velk {

SampleUse::SampleUse(std::string id) : id_(std::move(id)), sample_(Mission::getResources()->acquireSample(id_)) {}

SampleUse::SampleUse(const SampleUse& other) : id_(other.id_) {
    if (other) sample_ = Mission::getResources()->acquireSample(id_);
}

// The parameter already holds its own use; after the swap it releases the old one as it goes.
SampleUse& SampleUse::operator=(SampleUse other) noexcept {
    std::swap(id_, other.id_);
    std::swap(sample_, other.sample_);
    return *this;
}

SampleUse::~SampleUse() {
    Resources* resources = Mission::getResources();
    if (sample_ && resources) resources->releaseSample(id_);
}

SampleUse SampleUse::ofNothing() {
    return {generateId(), {}};
}

SampleUse SampleUse::ofFile(const File& file) {
    Resources& resources = *Mission::getResources();
    const std::string id = resources.importSample({}, file);
    // The import counts as the use, so the sample is only fetched here, not acquired again.
    return {id, resources.getSample(id)};
}

SampleUse SampleUse::convertTo(int sampleRate) const {
    std::string id = id_;
    // The call replaces id with that of the copy.
    auto copy = Mission::getResources()->cloneSample(id, sampleRate);
    return {std::move(id), std::move(copy)};
}

}  // namespace velk
