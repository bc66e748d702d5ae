#include "dsp/fft/FFTBase.h"

#include "core/simd/Loops.h"
#include "dsp/Chunks.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>

namespace velk {
namespace {

// Blocks pass through in chunks of one frame length. The input then holds at most the frame that is pending and one
// chunk; the output may also hold a hop of finished samples. Rings this small stay in the cache.
constexpr int kInputFrames = 2;
constexpr int kOutputFrames = 3;

/// Engines of one size and framing weigh their frames alike. Sharing the tables keeps them in the cache however many
/// engines run, which matters once there are dozens.
template <class T> std::shared_ptr<const AlignedVector<T>> share(AlignedVector<T> weights) {
    static std::mutex mutex;
    static std::vector<std::weak_ptr<const AlignedVector<T>>> tables;
    const std::scoped_lock lock(mutex);
    std::erase_if(tables, [](const auto& table) { return table.expired(); });
    for (const auto& table : tables) {
        if (auto shared = table.lock(); shared && *shared == weights) return shared;
    }
    auto shared = std::make_shared<const AlignedVector<T>>(std::move(weights));
    tables.push_back(shared);
    return shared;
}

}  // namespace

template <class T> void FFTBase<T>::setSize(int size) {
    releaseBuffers();
    size_ = std::max(size, 1);
    const int overlap = std::clamp(framing_.overlap, 1, size_);
    hop_ = static_cast<int>(std::lrint(static_cast<double>(size_) / overlap));

    const auto length = static_cast<std::size_t>(size_);
    frame_.resize(length);
    spectrum_.resize(length + 2);
    window_.resize(length);
    fillWindow(framing_.window, window_);
    const float norm = getWindowNorm(framing_.window) / static_cast<float>(overlap);
    analysisWeights_ = makeWeights(Windowing::BeforeForward, getScale());
    synthesisWeights_ = makeWeights(Windowing::AfterInverse, getScale() * framing_.gain * norm);

    binOrder_.resize(length / 2);
    std::iota(binOrder_.begin(), binOrder_.end(), 0);

    input_.setCapacity(kInputFrames * size_);
    output_.setCapacity(kOutputFrames * size_);
    reset();
}

template <class T> auto FFTBase<T>::makeWeights(Windowing step, float factor) const -> Weights {
    AlignedVector<T> weights(window_.size(), factor);
    if (framing_.windowing.has(step)) applyWindow(weights);
    return share(std::move(weights));
}

template <class T> void FFTBase<T>::setFraming(const Framing& framing) {
    framing_ = framing;
    setSize(size_);
}

template <class T> void FFTBase<T>::releaseBuffers() {
    input_.setCapacity(0);
    output_.setCapacity(0);
}

template <class T> void FFTBase<T>::reset() {
    input_.clear();
    input_.writeZeros(std::min(size_, input_.getCapacity()));  // These are the latency.
    output_.clear();
}

template <class T> int FFTBase<T>::process(const IOChannel<float>& in, IOChannel<float>& out) {
    forEachChunk(in.samples(), matchOutput(in, out), frame_.size(), [this](auto source, auto destination) {
        feed(source);
        processFrames();
        const int delivered = output_.read(destination.data(), static_cast<int>(destination.size()));
        simd::fill(destination.subspan(delivered), T{});
    });
    return out.getValidCount();
}

template <class T> void FFTBase<T>::feed(std::span<const T> samples) {
    if (input_.getCapacity() == 0) return;
    while (!samples.empty()) {
        if (input_.getCount() == input_.getCapacity()) processFrames();
        const int count = std::min(static_cast<int>(samples.size()), input_.getCapacity() - input_.getCount());
        samples = samples.subspan(input_.write(samples.data(), count));
    }
}

template <class T> void FFTBase<T>::processFrames() {
    while (input_.getCount() >= size_) {
        forwardFrame();
        notifyTransforms();
        if (framing_.analysisOnly) continue;
        inverseFrame();
    }
}

template <class T> void FFTBase<T>::forwardFrame() {
    if (forwardInPlace()) {
        input_.skip(hop_);
        return;
    }
    const auto weigh = [](Float4 sample, Float4 weight) { return flushSubnormal(sample) * weight; };
    std::size_t done = 0;
    for (const auto piece : input_.oldest(size_)) {
        simd::transform({frame_.data() + done, piece.size()}, weigh, piece.data(), analysisWeights_->data() + done);
        done += piece.size();
    }
    forwardUnscaled(frame_.data(), spectrum_.data());
    input_.skip(hop_);
}

// A frame starts where the one before started, a hop later. With four hops to a frame, each quarter lies in one piece.
template <class T> bool FFTBase<T>::forwardInPlace() {
    const auto pieces = input_.oldest(size_);
    const std::size_t quarter = frame_.size() / 4;
    std::array<const T*, 4> quarters{};
    for (std::size_t index = 0; index < quarters.size(); ++index) {
        const std::size_t offset = index * quarter;
        const std::size_t first = pieces[0].size();
        if (offset + quarter <= first) {
            quarters[index] = pieces[0].data() + offset;
        } else if (offset >= first) {
            quarters[index] = pieces[1].data() + (offset - first);
        } else {
            return false;
        }
    }
    return forwardWeighed(quarters, analysisWeights_->data(), spectrum_.data());
}

template <class T> void FFTBase<T>::notifyTransforms() {
    for (Transform* listener : transforms_) listener->analyzeSpectrum(spectrum_);
    for (Transform* listener : transforms_) listener->processSpectrum(spectrum_);
    for (Transform* listener : transforms_) listener->finishSpectrum(spectrum_);
}

template <class T> void FFTBase<T>::inverseFrame() {
    // A frame reaches one hop beyond the tail of the one before, which it adds to; the first finds no tail at all.
    const int fresh = std::max(hop_, size_ - output_.getCount());
    const auto added = static_cast<std::size_t>(size_ - fresh);
    output_.append(fresh);
    const auto pieces = output_.newest(size_);

    // The end of the output moves by whole hops, so with four hops to a frame each quarter lies in one piece.
    const std::size_t quarter = frame_.size() / 4;
    std::array<T*, 4> quarters{};
    bool isApart = quarter != 0 && added % quarter == 0;
    for (std::size_t index = 0; index < quarters.size() && isApart; ++index) {
        const std::size_t offset = index * quarter;
        const std::size_t first = pieces[0].size();
        isApart = offset + quarter <= first || offset >= first;
        quarters[index] = offset < first ? pieces[0].data() + offset : pieces[1].data() + (offset - first);
    }
    if (isApart && inverseWeighed(spectrum_.data(), quarters, static_cast<int>(added / quarter),
                                  synthesisWeights_->data(), frame_.data())) {
        return;
    }

    inverseUnscaled(spectrum_.data(), frame_.data());
    const auto addWeighted = [](Float4 sum, Float4 sample, Float4 weight) { return sum + sample * weight; };
    const auto weigh = [](Float4 sample, Float4 weight) { return sample * weight; };
    std::size_t done = 0;
    for (std::span<T> piece : pieces) {
        const std::size_t adding = std::min(piece.size(), added - std::min(added, done));
        const std::span<T> sum = piece.first(adding);
        simd::transform(sum, addWeighted, sum.data(), frame_.data() + done, synthesisWeights_->data() + done);
        done += adding;
        const std::span<T> rest = piece.subspan(adding);
        simd::transform(rest, weigh, frame_.data() + done, synthesisWeights_->data() + done);
        done += rest.size();
    }
}

template <class T> void FFTBase<T>::applyWindow(std::span<T> frame) const {
    simd::multiply(frame.first(window_.size()), window_.data());
}

template <class T> void FFTBase<T>::forward(std::span<const T> frame, std::span<T> spectrum) {
    std::ranges::copy(frame.first(frame_.size()), frame_.begin());
    forwardUnscaled(frame_.data(), spectrum_.data());
    simd::scale(spectrum_, getScale());
    std::ranges::copy(spectrum_, spectrum.begin());
}

template <class T> void FFTBase<T>::inverse(std::span<const T> spectrum, std::span<T> frame) {
    std::ranges::copy(spectrum.first(spectrum_.size()), spectrum_.begin());
    inverseUnscaled(spectrum_.data(), frame_.data());
    simd::scale(frame_, getScale());
    std::ranges::copy(frame_, frame.begin());
}

template class FFTBase<float>;

}  // namespace velk
