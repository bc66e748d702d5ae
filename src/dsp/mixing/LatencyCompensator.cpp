#include "dsp/mixing/LatencyCompensator.h"

#include "dsp/Chunks.h"

#include <algorithm>

namespace velk {
namespace {

constexpr int kChunkSize = 1024;

}  // namespace

LatencyCompensator::LatencyCompensator(Module* owner) : Effect(owner) {
    update();
}

void LatencyCompensator::setDelay(int frames) {
    delay_ = std::max(frames, 1);
    update();
}

void LatencyCompensator::update() {
    if (line_.getCapacity() == delay_ + kChunkSize) return;
    line_.setCapacity(delay_ + kChunkSize);
    reset();
}

void LatencyCompensator::reset() {
    line_.clear();
    line_.writeZeros(delay_);
}

int LatencyCompensator::process(const IOChannel<float>& in, IOChannel<float>& out) {
    forEachChunk(in.samples(), matchOutput(in, out), kChunkSize, [this](auto source, auto destination) {
        const auto count = static_cast<int>(source.size());
        line_.write(source.data(), count);
        line_.read(destination.data(), count);
    });
    return out.getValidCount();
}

}  // namespace velk
