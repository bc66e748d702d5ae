#pragma once

#include "controls/panels/ControlBackground.h"

namespace ZVK {

/// The editor's background. Its context menu adds the equalizer's global choices: the channel mode, copying a channel,
/// the characters of boosts and cuts, and how the spectrum and the overload indicator behave.
class Background : public velk::ControlBackground {
public:
    explicit Background(velk::Editor* editor);

    [[nodiscard]] std::unique_ptr<velk::Control> clone() const override;
    bool receive(const velk::Message& message) override;
    void buildContextMenu(velk::PopupMenu& menu, velk::Point point) override;

private:
    void addChannelEntries(velk::PopupMenu& menu);
    void onCommand(int command);
    void copyChannel(int from, int to);
    void toggleInvertedCuts();
};

}  // namespace ZVK
