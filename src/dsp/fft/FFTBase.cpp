#include "dsp/fft/FFTBase.h"

#include "core/simd/Loops.h"
#include "dsp/Chunks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <numeric>
#include <utility>

namespace velk {

/// A few workspaces for the frames of all engines of one size and order. However many engines take turns on a
/// thread, its frames then keep meeting memory that is in its cache: with workspaces of their own, 64 instances of a
/// plug-in would each bring some 100 kB in from afar for every hop. Taking one and giving it back cost an atomic
/// exchange each and never wait.
template <class T> class WorkspacePool {
public:
    /// About as many as threads that run frames at once; more would only take memory.
    static constexpr std::size_t kCount = 4;

    /// [not audio] The pool of engines of this size and order, made if there is none.
    static std::shared_ptr<WorkspacePool> share(int size, SpectrumOrder order) {
        static std::mutex mutex;
        static std::map<std::pair<int, SpectrumOrder>, std::weak_ptr<WorkspacePool>> pools;
        const std::scoped_lock lock(mutex);
        std::weak_ptr<WorkspacePool>& kept = pools[{size, order}];
        if (auto pool = kept.lock()) return pool;
        auto pool = std::make_shared<WorkspacePool>(static_cast<std::size_t>(size));
        kept = pool;
        return pool;
    }

    struct Buffers {
        AlignedVector<T> frame;
        AlignedVector<T> spectrum;
        AlignedVector<T> work;
    };

    explicit WorkspacePool(std::size_t size) {
        for (Buffers& buffers : buffers_)
            buffers = {AlignedVector<T>(size), AlignedVector<T>(size + 2), AlignedVector<T>(size)};
    }

    /// The index of a workspace that nobody else uses until it is given back, or -1 when all are taken.
    int take() {
        for (std::size_t index = 0; index < kCount; ++index) {
            if (!taken_[index].exchange(true, std::memory_order_acquire)) return static_cast<int>(index);
        }
        return -1;
    }
    void giveBack(int index) { taken_[static_cast<std::size_t>(index)].store(false, std::memory_order_release); }

    [[nodiscard]] Buffers& at(int index) { return buffers_[static_cast<std::size_t>(index)]; }

private:
    std::array<Buffers, kCount> buffers_;
    std::array<std::atomic<bool>, kCount> taken_{};
};

/// A workspace of the pool for as long as it lasts, or the engine's own when the pool has none free.
template <class T> class FFTBase<T>::Lease {
public:
    explicit Lease(FFTBase& engine) : pool_(engine.pool_.get()), index_(pool_ ? pool_->take() : -1) {
        if (index_ < 0) {
            workspace_ = {engine.frame_.data(), engine.spectrum_.data(), nullptr};
            return;
        }
        auto& [frame, spectrum, work] = pool_->at(index_);
        workspace_ = {frame.data(), spectrum.data(), work.data()};
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() {
        if (index_ >= 0) pool_->giveBack(index_);
    }

    [[nodiscard]] const Workspace& get() const { return workspace_; }

private:
    WorkspacePool<T>* pool_;
    int index_;
    Workspace workspace_{};
};

namespace {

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
    pool_ = WorkspacePool<T>::share(size_, framing_.order);
    frame_.resize(length);
    spectrum_.resize(length + 2);
    window_.resize(length);
    fillWindow(framing_.window, window_);
    const float norm = getWindowNorm(framing_.window) / static_cast<float>(overlap);
    analysisWeights_ = makeWeights(Windowing::BeforeForward, getScale());
    synthesisWeights_ = makeWeights(Windowing::AfterInverse, getScale() * framing_.gain * norm);

    binOrder_.resize(length / 2);
    std::iota(binOrder_.begin(), binOrder_.end(), 0);

    // Blocks pass through in chunks of at most a hop. The input then holds at most a frame and a chunk, and the output
    // the tail of the last frames and two hops of finished samples at most. Rings so small are written where they were
    // last read: many instances taking turns find that memory still in the cache.
    input_.setCapacity(size_ + hop_);
    output_.setCapacity(size_ + hop_);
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
    pool_.reset();
    input_.setCapacity(0);
    output_.setCapacity(0);
}

template <class T> void FFTBase<T>::reset() {
    input_.clear();
    input_.writeZeros(std::min(size_, input_.getCapacity()));  // These are the latency.
    output_.clear();
}

template <class T> int FFTBase<T>::process(const IOChannel<float>& in, IOChannel<float>& out) {
    forEachChunk(in.samples(), matchOutput(in, out), hop_, [this](auto source, auto destination) {
        // A chunk is at most a hop long and the frames before it have run, so it nearly always fits as it is.
        const auto count = static_cast<int>(source.size());
        if (input_.getCapacity() != 0 && input_.getCount() + count <= input_.getCapacity()) {
            input_.write(source.data(), count);
        } else {
            feed(source);
        }
        if (input_.getCount() >= size_) processFrames();  // Chunks of a short block mostly only gather.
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
    if (input_.getCount() < size_) return;
    const Lease lease(*this);
    const Workspace& workspace = lease.get();
    while (input_.getCount() >= size_) {
        forwardFrame(workspace);
        notifyTransforms({workspace.spectrum, spectrum_.size()});
        if (framing_.analysisOnly) continue;
        inverseFrame(workspace);
    }
}

template <class T> void FFTBase<T>::forwardFrame(const Workspace& workspace) {
    if (forwardInPlace(workspace)) {
        input_.skip(hop_);
        return;
    }
    const auto weigh = [](Float4 sample, Float4 weight) { return flushSubnormal(sample) * weight; };
    std::size_t done = 0;
    for (const auto piece : input_.oldest(size_)) {
        simd::transform({workspace.frame + done, piece.size()}, weigh, piece.data(), analysisWeights_->data() + done);
        done += piece.size();
    }
    forwardUnscaled(workspace.frame, workspace.spectrum);
    input_.skip(hop_);
}

// A frame starts where the one before started, a hop later. With four hops to a frame, each quarter lies in one piece.
template <class T> bool FFTBase<T>::forwardInPlace(const Workspace& workspace) {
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
    return forwardWeighed(quarters, analysisWeights_->data(), workspace.spectrum, workspace.work);
}

template <class T> void FFTBase<T>::notifyTransforms(std::span<T> spectrum) {
    for (Transform* listener : transforms_) listener->analyzeSpectrum(spectrum);
    for (Transform* listener : transforms_) listener->processSpectrum(spectrum);
    for (Transform* listener : transforms_) listener->finishSpectrum(spectrum);
}

template <class T> void FFTBase<T>::inverseFrame(const Workspace& workspace) {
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
    if (isApart && inverseWeighed(workspace.spectrum, quarters, static_cast<int>(added / quarter),
                                  synthesisWeights_->data(), workspace.work, workspace.frame)) {
        return;
    }

    inverseUnscaled(workspace.spectrum, workspace.frame);
    const auto addWeighted = [](Float4 sum, Float4 sample, Float4 weight) { return sum + sample * weight; };
    const auto weigh = [](Float4 sample, Float4 weight) { return sample * weight; };
    std::size_t done = 0;
    for (std::span<T> piece : pieces) {
        const std::size_t adding = std::min(piece.size(), added - std::min(added, done));
        const std::span<T> sum = piece.first(adding);
        simd::transform(sum, addWeighted, sum.data(), workspace.frame + done, synthesisWeights_->data() + done);
        done += adding;
        const std::span<T> rest = piece.subspan(adding);
        simd::transform(rest, weigh, workspace.frame + done, synthesisWeights_->data() + done);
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
