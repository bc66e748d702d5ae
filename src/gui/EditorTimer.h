#pragma once

#include "core/FourCC.h"

#include <atomic>

namespace velk {

class Editor;
class Radio;
class Scheduler;

/// The timer of a control. It hands a timer message with its tag to its target's `receive` on the editor's thread,
/// from the editor's idle tick and just before that tick paints. So it needs no thread and no lock, ticks at most once
/// a frame, and stands still while the editor is closed; one that fell due meanwhile ticks once after the opening.
///
/// Create and destroy it on the editor's thread. Without an editor it never ticks.
class EditorTimer {
public:
    enum class Mode { Periodic, OneShot };

    /// Starts out stopped.
    EditorTimer(Editor* editor, Radio& target, FourCC tag, int periodMs, Mode mode = Mode::Periodic);
    EditorTimer(const EditorTimer&) = delete;
    EditorTimer& operator=(const EditorTimer&) = delete;
    ~EditorTimer();

    /// [any thread] Leaves a running timer alone.
    void start();
    /// [any thread]
    void restart();
    /// [any thread]
    void stop() { due_ = kStopped; }
    [[nodiscard]] bool isRunning() const { return due_ != kStopped; }

    /// A running timer starts over.
    void setPeriod(int periodMs);
    [[nodiscard]] int getPeriod() const { return periodMs_; }
    [[nodiscard]] Mode getMode() const { return mode_; }

    /// [editor thread] `now` is in the seconds of the editor's clock.
    void tickIfDue(double now);

private:
    static constexpr double kStopped = -1.0;

    [[nodiscard]] double getPeriodSeconds() const { return periodMs_ * 0.001; }

    Scheduler* scheduler_;
    Radio& target_;
    FourCC tag_;
    Mode mode_;
    std::atomic<int> periodMs_;
    std::atomic<double> due_ = kStopped;
    std::atomic<double> started_ = 0.0;
    double lastTick_ = 0.0;
};

}  // namespace velk
