#include "gui/editor/Scheduler.h"

#include "core/Guarded.h"
#include "core/System.h"
#include "gui/EditorTask.h"
#include "gui/EditorTimer.h"

namespace velk {

Scheduler::Scheduler() : clock_(System::getTime) {}

void Scheduler::runPostedTasks() {
    // Automation can post faster than the tasks run; what is left then waits for the next call.
    constexpr int kMaxRounds = 4;
    for (int round = 0; round < kMaxRounds && anyPosted_.exchange(false); ++round)
        tasks_.forEach([](EditorTask& task) { runGuarded("an editor task", [&task] { task.runIfPosted(); }); });
}

void Scheduler::tickTimers() {
    timers_.forEach([time = now()](EditorTimer& timer) { timer.tickIfDue(time); });
}

}  // namespace velk
