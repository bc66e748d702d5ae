#pragma once

#include <atomic>
#include <functional>

namespace velk {

class Editor;
class Scheduler;

/// A piece of work that any thread may ask for and the editor's thread carries out.
///
/// Parameter messages reach a control on whichever thread made the change, under the plug-in's lock. The control
/// notes what it heard in an atomic and posts a task; the task lays out, shows, hides, measures and marks dirty.
/// Posted tasks run after each input event, before each tick's paint and when the editor opens, with no lock held.
/// However often a task was posted since, it runs once.
///
/// Create and destroy it on the editor's thread. Without an editor it never runs.
class EditorTask {
public:
    EditorTask(Editor* editor, std::function<void()> work);
    EditorTask(const EditorTask&) = delete;
    EditorTask& operator=(const EditorTask&) = delete;
    ~EditorTask();

    /// [any thread] Two plain stores: no lock, no allocation.
    void post() noexcept {
        posted_.store(true, std::memory_order_release);
        if (anyPosted_) anyPosted_->store(true, std::memory_order_release);
    }
    [[nodiscard]] bool isPosted() const noexcept { return posted_.load(std::memory_order_acquire); }

    /// [editor thread] Does the work now, if it was asked for.
    void runIfPosted();

private:
    Scheduler* scheduler_;
    std::atomic<bool>* anyPosted_;
    std::atomic<bool> posted_ = false;
    std::function<void()> work_;
};

}  // namespace velk
