/*
 * Registers a task with its editor's scheduler for the task's lifetime and runs its work when
 * posted.
 */
#include "gui/EditorTask.h"

#include "gui/Editor.h"

#include <utility>

namespace velk {

EditorTask::EditorTask(Editor* editor, std::function<void()> work)
    : scheduler_(editor ? &editor->getScheduler() : nullptr), anyPosted_(editor ? &scheduler_->anyPosted_ : nullptr),
      work_(std::move(work)) {
    if (scheduler_) scheduler_->tasks_.add(this);
}

EditorTask::~EditorTask() {
    if (scheduler_) scheduler_->tasks_.remove(this);
}

void EditorTask::runIfPosted() {
    // The flag is cleared before the work starts, so a post made during the work asks for another
    // run.
    if (isPosted() && posted_.exchange(false)) work_();
}

}  // namespace velk
