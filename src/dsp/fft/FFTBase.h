#pragma once

#include "dsp/CyclicBuffer.h"
#include "dsp/Effect.h"
#include "dsp/fft/WindowShape.h"

#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace velk {

enum class Windowing { BeforeForward = 1, AfterInverse = 2 };

/// How the bins of a spectrum lie: by frequency, or in the order in which the transform leaves them, which spares
/// it a pass each way. See FFTBase::Transform.
enum class SpectrumOrder { Ascending, Native };

/// What the frames of FFT engines work in, shared by all engines of a size and order. See FFTBase.cpp.
template <class T> class WorkspacePool;

/// How an FFT engine cuts the stream into frames and joins them again.
struct Framing {
    int overlap = 1;  ///< Frames per frame length of input.
    WindowShape window = WindowShape::Rectangular;
    Flags<Windowing> windowing = {};
    float gain = 1.0f;
    bool analysisOnly = false;  ///< Nobody reads the output, so frames need not be transformed back.
    SpectrumOrder order = SpectrumOrder::Ascending;
};

/// Turns a stream of blocks into overlapping spectra, lets listeners look at them or change them, and adds the frames
/// up to a stream again, which lags by exactly the frame length N. Subclasses supply the transform itself.
///
/// An engine belongs to one thread at a time: its size, framing and listeners must not change while frames run.
/// Only `float` is instantiated.
template <class T> class FFTBase : public Effect {
public:
    /// Sees every spectrum, scaled by getScale(), on a 16-byte boundary. In ascending order it is N + 2 floats, the
    /// real and imaginary parts of bins 0 to N/2. In native order it is N floats in groups of eight (of N where N is
    /// smaller): the real parts of four bins (of N/2), then their imaginary parts, with the bins that getBinOrder()
    /// names; the first group begins with bin 0, and holds the real part of bin N/2 in place of the imaginary part of
    /// bin 0. Each of the three passes visits all listeners before the next begins.
    class Transform {
    public:
        virtual void analyzeSpectrum(std::span<T> /*spectrum*/) {}
        virtual void processSpectrum(std::span<T> spectrum) = 0;
        virtual void finishSpectrum(std::span<T> /*spectrum*/) {}

    protected:
        ~Transform() = default;
    };

    /// Allocates, and starts afresh. `size` is a power of two.
    virtual void setSize(int size);
    [[nodiscard]] int getSize() const { return size_; }
    /// Takes effect through setSize() with the present size.
    void setFraming(const Framing& framing);
    [[nodiscard]] const Framing& getFraming() const { return framing_; }
    [[nodiscard]] int getHop() const { return hop_; }
    /// The bin that each complex place of a spectrum holds: N/2 of them, all but bin N/2.
    [[nodiscard]] const std::vector<int>& getBinOrder() const { return binOrder_; }
    /// Frees the buffers. Until the next setSize() the output is silent.
    virtual void releaseBuffers();

    /// Storage for buffers of the caller's that suits the transform. It goes back through deallocate().
    [[nodiscard]] virtual void* allocate(std::size_t bytes) const { return ::operator new(bytes); }
    virtual void deallocate(void* storage) const { ::operator delete(storage); }

    /// For engines that filter by themselves: rebuilds their response.
    virtual void setResponse() = 0;

    /// Listeners are not owned, and are called in the order in which they were added.
    void addTransform(Transform* listener) { transforms_.push_back(listener); }
    void removeTransform(Transform* listener) { std::erase(transforms_, listener); }

    [[nodiscard]] int getLatency() const override { return size_; }
    void reset() override;

    using Effect::process;
    /// Takes blocks of any length, and gives the same samples however the stream is cut.
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;

    /// Collects input for processFrames(). Beyond a hop more than a frame of it, frames run early to make room. The
    /// output holds no more than that either: a caller that wants it reads it as the frames run, as process() does.
    void feed(std::span<const T> samples);
    void feed(const IOChannel<float>& in) { feed(in.samples()); }
    /// Runs every frame for which there is enough input.
    void processFrames();

    [[nodiscard]] CyclicBuffer<T>& getInputBuffer() { return input_; }
    /// Holds the finished samples, followed by the tail that later frames will still add to.
    [[nodiscard]] CyclicBuffer<T>& getOutputBuffer() { return output_; }

    /// The factor that each direction of the transform applies.
    [[nodiscard]] virtual float getScale() const { return 1.0f; }
    [[nodiscard]] float getInverseScale() const { return 1.0f / getScale(); }

    // The steps of a frame, for buffers of the caller's: N floats for a frame and N + 2 for a spectrum.

    void applyWindow(std::span<T> frame) const;
    void forward(std::span<const T> frame, std::span<T> spectrum);
    void inverse(std::span<const T> spectrum, std::span<T> frame);

protected:
    /// The subclass's constructor calls setSize().
    FFTBase(Module* owner, const Framing& framing) : Effect(owner), framing_(framing) {}

    /// The bare transforms, on aligned buffers, in the framing's order. The engine folds getScale() into its
    /// windows, which saves two passes.
    virtual void forwardUnscaled(const T* frame, T* spectrum) = 0;
    virtual void inverseUnscaled(T* spectrum, T* frame) = 0;
    /// forwardUnscaled() of a frame whose four quarters lie apart, each sample multiplied by its weight on the way in,
    /// subnormal ones and NaN as 0. This spares a pass over the frame. It works in the N floats of `work`, or in its
    /// own where that is null. An engine that cannot do it answers false.
    virtual bool forwardWeighed(const std::array<const T*, 4>& /*quarters*/, const T* /*weights*/, T* /*spectrum*/,
                                T* /*work*/) {
        return false;
    }
    /// inverseUnscaled() that weighs the frame on the way out and lays its quarters apart, adding the first
    /// `addedQuarters` to what lies there and storing the others. It works in the N floats of `scratch`, and in
    /// those of `work` as forwardWeighed() does. An engine that cannot do it answers false.
    virtual bool inverseWeighed(const T* /*spectrum*/, const std::array<T*, 4>& /*quarters*/, int /*addedQuarters*/,
                                const T* /*weights*/, T* /*work*/, T* /*scratch*/) {
        return false;
    }
    /// For a subclass whose native order is not ascending. setSize() starts with the ascending one.
    void setBinOrder(std::vector<int> order) { binOrder_ = std::move(order); }

private:
    using Weights = std::shared_ptr<const AlignedVector<T>>;
    [[nodiscard]] Weights makeWeights(Windowing step, float factor) const;

    /// What a frame works in, and nothing keeps from one frame to the next: N floats for the frame, N + 2 for the
    /// spectrum and N for the passes of the transform. An engine's own workspace has no `work`: the transform then
    /// uses its own.
    struct Workspace {
        T* frame;
        T* spectrum;
        T* work;
    };
    class Lease;
    /// Transforms the oldest frame of input, and moves on by a hop.
    void forwardFrame(const Workspace& workspace);
    [[nodiscard]] bool forwardInPlace(const Workspace& workspace);
    void notifyTransforms(std::span<T> spectrum);
    /// Transforms the spectrum back and adds the frame to the output.
    void inverseFrame(const Workspace& workspace);

    Framing framing_;
    int size_ = 0;
    int hop_ = 0;
    CyclicBuffer<T> input_{0};
    CyclicBuffer<T> output_{0};
    AlignedVector<T> window_;
    Weights analysisWeights_;
    Weights synthesisWeights_;
    /// Engines of a size and an order take turns with a few workspaces, and use their own only when all are taken.
    std::shared_ptr<WorkspacePool<T>> pool_;
    AlignedVector<T> frame_;
    AlignedVector<T> spectrum_;
    std::vector<int> binOrder_;
    std::vector<Transform*> transforms_;
};

extern template class FFTBase<float>;

}  // namespace velk
