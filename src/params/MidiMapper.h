#pragma once

#include "core/bus/MidiMessage.h"
#include "core/bus/Radio.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

namespace velk {

class ControlValue;
class Parameter;
class Timer;

/// The part of a range around zero that a controller drives.
enum class RangeMode { Positive = 0, Full = 1, Negative = 2 };

/// Assigns MIDI controllers to targets, one to one: the plug-in's to parameters, the editor's to controls.
/// Controllers are 0..127, 128 for the pitch wheel and 129 for channel pressure.
///
/// [any thread] Lookups never wait or allocate. Construct and destroy it outside the plug-in's lock: it owns a timer.
template <class T> class MidiMapper : public Radio {
public:
    static constexpr int kNoController = MidiMessage::kNoController;

    explicit MidiMapper(Module* owner);
    ~MidiMapper() override;

    /// Ends whatever assignments the two had. A null target only frees the controller; its options stay.
    void map(int controller, T target);
    [[nodiscard]] int getController(T target) const;
    /// Null when the controller has none.
    [[nodiscard]] virtual T getTarget(int controller) const;

    [[nodiscard]] bool getInvert(int controller) const;
    void setInvert(int controller, bool inverted);
    [[nodiscard]] RangeMode getRangeMode(int controller) const;
    void setRangeMode(int controller, RangeMode mode);

    /// Gives the target the next controller that moves within ten seconds, and says so in the editor.
    void learn(T target, std::string_view label);
    [[nodiscard]] bool isLearning() const { return learnTarget_ != nullptr; }

    /// For the plug-in's mapper only. The user's preferences know a parameter by its display name.
    /// Loading leaves alone the controllers that have unsaved changes.
    void loadAssignments();
    /// All instances save to one place, so this first loads what the others have learned meanwhile.
    void saveAssignments();
    [[nodiscard]] bool hasUnsavedChanges() const;

    /// Hears controllers while learning. Never claims a message.
    bool receive(const Message& message) override;

private:
    struct Assignment {
        std::atomic<T> target = nullptr;
        std::atomic<bool> inverted = false;
        std::atomic<RangeMode> rangeMode = RangeMode::Full;
        std::atomic<bool> unsaved = false;
    };

    /// A controller number comes, and is stored, as one byte.
    static constexpr int kControllerCount = 256;
    [[nodiscard]] static bool isController(int number) { return number >= 0 && number < kControllerCount; }

    void endLearning();

    std::array<Assignment, kControllerCount> assignments_;
    std::mutex mapMutex_;
    std::atomic<T> learnTarget_ = nullptr;
    std::unique_ptr<Timer> learnTimer_;
};

template <> void MidiMapper<Parameter*>::loadAssignments();
template <> void MidiMapper<Parameter*>::saveAssignments();

extern template class MidiMapper<Parameter*>;
extern template class MidiMapper<ControlValue*>;

}  // namespace velk
