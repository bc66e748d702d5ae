#pragma once

#include "controls/ControlValue.h"

namespace velk {

/// Shows a parameter that holds a linear amplitude as a level in decibels with a held peak: from a bitmap of two
/// frames, dark and lit, or as a plain bar.
class ControlVUMeter : public ControlValue {
public:
    explicit ControlVUMeter(Editor* editor);

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    void initialize() override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    /// Returns the level and the peak to silence.
    void reset() { level_ = peak_ = kSilence; }
    /// The bottom and the top of the scale, in decibels.
    void setRange(float minimum, float maximum);
    [[nodiscard]] float getLevel() const { return level_; }  ///< dB
    [[nodiscard]] float getPeak() const { return peak_; }    ///< dB

protected:
    [[nodiscard]] const Bitmap* getHandle() const { return handle_.get(); }

private:
    static constexpr float kSilence = -112.0f;
    static constexpr float kHoldSeconds = 2.0f;

    void onLevel(float amplitude);
    void onTick(float seconds);
    /// From 0 at the bottom of the scale to 1 at its top.
    [[nodiscard]] float toPosition(float decibels) const;
    void drawFrames(Canvas& canvas, float level, float peak) const;
    void drawBar(Canvas& canvas, float level, float peak) const;

    CopyableAtomic<float> level_ = kSilence;
    CopyableAtomic<float> peak_ = kSilence;
    CopyableAtomic<float> holdLeft_ = 0.0f;  ///< Seconds.
    CopyableAtomic<float> minimum_ = -36.0f;
    float maximum_ = 3.0f;
    SharedPtr<Bitmap> handle_;
};

}  // namespace velk
