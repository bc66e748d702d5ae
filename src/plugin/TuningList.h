#pragma once

#include <atomic>
#include <memory>
#include <vector>

namespace velk {

class Tuning;

/// A plug-in's tunings, of which there is always at least one and exactly one is current.
/// The owner serialises all calls but getCurrent().
class TuningList {
public:
    /// Starts with equal temperament.
    TuningList();
    ~TuningList();

    [[nodiscard]] int getCount() const { return static_cast<int>(listed_.size()); }
    /// Null when out of range.
    [[nodiscard]] const Tuning* get(int index) const;
    [[nodiscard]] int getCurrentIndex() const { return currentIndex_; }
    /// Stays valid and unchanged as long as the list lives. [any thread, audio included]
    [[nodiscard]] const Tuning& getCurrent() const { return *current_; }

    /// False when the index is out of range.
    bool select(int index);
    /// Selects the tuning of that description, which is appended when there is none.
    void add(const Tuning& tuning);
    /// Drops all but the first tuning.
    void truncate();

private:
    const Tuning& keep(const Tuning& tuning);

    /// Every tuning ever listed: the audio thread may still be reading one that was dropped.
    std::vector<std::unique_ptr<const Tuning>> kept_;
    std::vector<const Tuning*> listed_;
    int currentIndex_ = 0;
    std::atomic<const Tuning*> current_ = nullptr;
};

}  // namespace velk
