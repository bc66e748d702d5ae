#pragma once

#include "core/bus/Radio.h"
#include "core/diagnostics/SeriesStats.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace velk {

class Timer;
class Color;

/// Measures the share of wall-clock time that a piece of work takes: 0 is idle, 1 is busy all the time.
/// The work brackets each run with a section; ten times a second the meter's timer adds a load to the history.
class CPUMeter : public Radio {
public:
    explicit CPUMeter(unsigned historyLength);
    /// The copy has no timer until its own initialize().
    CPUMeter(const CPUMeter& other);
    ~CPUMeter() override;

    /// Starts the timer, once.
    void initialize() override;
    bool receive(const Message& message) override;

    // [the measured thread] No lock, no allocation.
    void beginSection();
    void endSection();
    /// Leaves a stretch out of a section. Resume before the section ends.
    void pauseSection() { endSection(); }
    void resumeSection() { beginSection(); }

    /// Closes a measuring interval. [timer thread]
    void update();

    [[nodiscard]] double getAverage() const;       ///< [any thread but audio]
    [[nodiscard]] double getPeak() const;          ///< [any thread but audio]
    [[nodiscard]] SeriesStats getHistory() const;  ///< A snapshot. [any thread but audio]

    /// Green below 0.5, yellow below 0.75, red from there on.
    [[nodiscard]] static Color getLoadColor(float load);

protected:
    [[nodiscard]] bool hasTimer() const { return timer_ != nullptr; }
    /// Waits for a tick in progress. A subclass that overrides receive() calls it first in its destructor.
    void stopTimer();

private:
    std::unique_ptr<Timer> timer_;
    std::atomic<double> sectionStart_ = 0.0;
    std::atomic<double> busy_ = 0.0;  ///< Seconds inside sections since the last tick.

    mutable std::mutex historyMutex_;
    double lastTick_ = 0.0;
    SeriesStats history_;
};

}  // namespace velk
