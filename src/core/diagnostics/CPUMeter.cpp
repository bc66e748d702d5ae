/*
 * Measures what share of real time is spent between beginSection() and endSection(). The sections
 * add their length to an atomic sum, and the timer started by initialize() makes update() turn
 * that sum into an entry of the history ten times a second. Readers get the history under a mutex,
 * which the timed sections never take.
 */
#include "core/diagnostics/CPUMeter.h"

#include "core/System.h"
#include "core/threads/Timer.h"
#include "gui/Color.h"

namespace velk {
namespace {

constexpr int kTicksPerSecond = 10;
constexpr FourCC kTimerTag = fourCC("CPUx");

static_assert(std::atomic<double>::is_always_lock_free);

}  // namespace

CPUMeter::CPUMeter(unsigned historyLength) : history_(historyLength, 1) {}

CPUMeter::CPUMeter(const CPUMeter& other)
    : Radio(other), sectionStart_(other.sectionStart_.load()), busy_(other.busy_.load()), history_(other.getHistory()) {
    const std::scoped_lock lock(other.historyMutex_);
    lastTick_ = other.lastTick_;
}

CPUMeter::~CPUMeter() {
    stopTimer();
}

void CPUMeter::initialize() {
    if (timer_) return;
    timer_ = std::make_unique<Timer>(nullptr, TimerMessage(this, kTimerTag), 1000.0 / kTicksPerSecond);
    tuneIn(timer_.get());
    timer_->start();
}

void CPUMeter::stopTimer() {
    // Waits for a tick in progress, so update() is no longer running when the timer, and later the
    // members, go.
    tuneOut(timer_.get());
    timer_.reset();
}

bool CPUMeter::receive(const Message& message) {
    if (!message.is(TimerCode::Tick)) return Radio::receive(message);
    update();
    return true;
}

void CPUMeter::beginSection() {
    sectionStart_ = System::getTime();
}

void CPUMeter::endSection() {
    busy_ += System::getTime() - sectionStart_;
}

void CPUMeter::update() {
    const std::scoped_lock lock(historyMutex_);
    const double now = System::getTime();
    // Reads and clears in one step, so time that another thread adds meanwhile is not lost. Being
    // busy for 0.02 s in 0.1 s gives a load of 0.2; the first tick only sets the starting time.
    const double busy = busy_.exchange(0.0);
    if (lastTick_ != 0.0 && now != lastTick_) history_.add(busy / (now - lastTick_));
    lastTick_ = now;
}

double CPUMeter::getAverage() const {
    const std::scoped_lock lock(historyMutex_);
    return history_.getAverage();
}

double CPUMeter::getPeak() const {
    const std::scoped_lock lock(historyMutex_);
    return history_.getPeak();
}

SeriesStats CPUMeter::getHistory() const {
    const std::scoped_lock lock(historyMutex_);
    return history_;
}

Color CPUMeter::getLoadColor(float load) {
    // Each limit belongs to the band above it: 0.5 is yellow and 0.75 is red.
    if (load < 0.5f) return Color::green;
    return load < 0.75f ? Color::yellow : Color::red;
}

}  // namespace velk
