#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace velk {

class EditorTask;
class EditorTimer;

/// Runs the tasks and the timers of one editor, which sign in and out by themselves. [editor thread]
class Scheduler {
public:
    /// Seconds since an arbitrary origin, never negative.
    using Clock = std::function<double()>;

    Scheduler();

    /// [any thread]
    [[nodiscard]] double now() const { return clock_(); }
    /// Replaces the system's clock, while no other thread uses a timer.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    /// Also runs the tasks that those tasks post.
    void runPostedTasks();
    void tickTimers();

private:
    friend class EditorTask;
    friend class EditorTimer;

    /// A list that may change while it is walked.
    template <class T> class Roster {
    public:
        void add(T* member) {
            const auto vacant = std::ranges::find(slots_, nullptr);
            (vacant != slots_.end() ? *vacant : slots_.emplace_back()) = member;
        }
        void remove(T* member) { std::ranges::replace(slots_, member, nullptr); }

        template <class Visitor> void forEach(Visitor visit) {
            for (std::size_t i = 0; i < slots_.size(); ++i)
                if (slots_[i]) visit(*slots_[i]);
        }

    private:
        std::vector<T*> slots_;  ///< Null where a member has left.
    };

    Clock clock_;
    Roster<EditorTask> tasks_;
    Roster<EditorTimer> timers_;
    std::atomic<bool> anyPosted_ = false;
};

}  // namespace velk
