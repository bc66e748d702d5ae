#pragma once

#include "gui/Editor.h"
#include "gui/EditorTask.h"

#include <string_view>

namespace ZVK {

class Engine;

/// The equalizer's editor. It fits the skin to the channel layout, and keeps the view in step with the channel mode,
/// the edited channel and the switches. While Alt is held, an edit goes to every channel.
class Editor : public velk::Editor {
public:
    Editor(velk::Plugin* plugin, velk::Module* module) : velk::Editor(plugin, module) {}
    ~Editor() override;

    /// Runs once, before the first opening.
    void initialize() override;
    void release() override;
    bool receive(const velk::Message& message) override;

    /// [any thread] The output channel whose controls are shown: the first one in Stereo mode.
    [[nodiscard]] int getEditChannel() const;
    /// Shows the edited channel. False, and nothing changes, in Mid/Side mode without two inputs.
    bool updateChannelView();

private:
    enum class Arrangement { Stacked, SideBySide };

    [[nodiscard]] int getInputCount() const;
    [[nodiscard]] int getOutputCount() const;
    /// Null when the settings lack the channel's group.
    [[nodiscard]] velk::Settings* getOutput(int channel) const;

    void cloneForChannels(std::string_view id, std::string_view section, int count, Arrangement arrangement);
    void attachCurves();
    void listen();

    void updateView();
    void showChannel(int channel, bool edited, bool showAll);
    void updateDimming();

    void onEdit(const velk::Parameter& parameter, float normalized);
    [[nodiscard]] bool isMirrorWanted() const;
    void mirror(const velk::Parameter& parameter, float normalized);

    velk::EditorTask viewTask_{this, [this] { updateView(); }};
    bool mirroring_ = false;
};

/// The engine of the module that `radio` belongs to.
[[nodiscard]] Engine& getEngineOf(const velk::Radio& radio);

}  // namespace ZVK
