#pragma once

#include "core/SharedObjectPtr.h"
#include "sampler/Sample.h"

#include <string>

namespace velk {

/// An id and, when that names a sample, one use of it: the sample stays registered with the resources until every such
/// use has gone. [any thread but the audio thread]
class SampleUse {
public:
    SampleUse() = default;
    /// Acquires the sample.
    explicit SampleUse(std::string id);
    SampleUse(const SampleUse& other);
    SampleUse(SampleUse&& other) noexcept = default;
    SampleUse& operator=(SampleUse other) noexcept;
    ~SampleUse();

    /// A new id that names no sample.
    [[nodiscard]] static SampleUse ofNothing();
    /// Registers the file under a new id, which names no sample when the file does not load.
    [[nodiscard]] static SampleUse ofFile(const File& file);
    /// Registers a copy of the sample, at that rate, under a new id.
    [[nodiscard]] SampleUse convertTo(int sampleRate) const;

    [[nodiscard]] const std::string& getId() const { return id_; }
    [[nodiscard]] const SharedObjectPtr<Sample>& getSample() const { return sample_; }
    explicit operator bool() const { return static_cast<bool>(sample_); }

private:
    /// Adopts a use that has been taken.
    SampleUse(std::string id, SharedObjectPtr<Sample> sample) : id_(std::move(id)), sample_(std::move(sample)) {}

    std::string id_;
    SharedObjectPtr<Sample> sample_;
};

}  // namespace velk
