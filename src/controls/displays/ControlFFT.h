#pragma once

#include "controls/ControlValue.h"
#include "core/threads/CriticalSection.h"
#include "core/threads/Thread.h"

#include <memory>
#include <span>
#include <vector>

namespace velk {

/// Shows the logarithmic magnitude of a spectrum that is handed to it, worked out on a thread of its own.
class ControlFFT : public ControlValue {
public:
    struct Curve {
        std::vector<float> heights;  ///< For each column, the base-2 logarithm of the magnitude.
        float ceiling = 1.0f;        ///< The height that reaches the top edge.
    };

    explicit ControlFFT(Editor* editor, const Rect& bounds = {});
    /// The copy shows the same curve, and has no worker until it is given data.
    ControlFFT(const ControlFFT& other);

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    /// [also the worker's thread]
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    /// Real and imaginary parts in turn. Returns at once; data that comes while the worker is busy is dropped.
    void setData(std::span<const float> spectrum);
    [[nodiscard]] Curve getCurve() const;
    /// The boost and the cut at the two edges.
    [[nodiscard]] int getRangeInDecibels() const;

private:
    void computeCurve();

    mutable CriticalSection lock_;  ///< Guards the next three.
    std::vector<float> input_;      ///< Empty unless it waits for the worker.
    int columns_ = 0;
    Curve curve_;
    std::unique_ptr<Thread> worker_;  ///< Last, so that it has ended before anything it uses goes.
};

}  // namespace velk
