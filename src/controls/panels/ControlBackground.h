#pragma once

#include "controls/panels/ControlBitmap.h"

#include <string>
#include <vector>

namespace velk {

/// The bitmap behind all other controls. Its context menu holds the choices that concern the whole editor.
class ControlBackground : public ControlBitmap {
public:
    explicit ControlBackground(Editor* editor);

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool receive(const Message& message) override;
    /// Its commands lie from 1000 on.
    void buildContextMenu(PopupMenu& menu, Point point) override;

private:
    void addSkins(PopupMenu& menu);
    bool onCommand(int command);

    std::vector<std::string> skinIds_;  ///< In the order of the menu built last.
};

}  // namespace velk
