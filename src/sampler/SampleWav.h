#pragma once

#include "sampler/Sample.h"
#include "sampler/wav/Chunks.h"

#include <iosfwd>

namespace velk {

/// A sample that reads and writes WAV files. It mixes what it reads down to one channel, and writes back the fields of
/// the sampler, cue and instrument chunks that it has no use for.
class SampleWav : public Sample {
public:
    explicit SampleWav(Module* owner) : Sample(owner) {}
    explicit SampleWav(const Sample& other) : Sample(other) {}

    [[nodiscard]] static std::string getFileTypes();
    [[nodiscard]] static bool canLoad(const File& file);

    /// A failure changes nothing.
    [[nodiscard]] Error load(const File& file, bool withData) override;
    /// From a stream that holds the image of a file, and nothing else.
    [[nodiscard]] virtual Error load(std::istream& stream, bool withData);
    /// Integers at a bit depth of up to 24, floats above. A failure leaves the old file whole.
    [[nodiscard]] Error save(const File& file) override;

private:
    void takeFormat(std::vector<float> mono);
    void takePitch();
    void takeLoop();
    void takeMarkers();

    bool describeFormat();
    void describePitch();
    void describeLoop();
    void describeMarkers();

    wav::Chunks chunks_;
};

}  // namespace velk
