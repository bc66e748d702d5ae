#pragma once

#include "controls/Control.h"
#include "core/threads/CopyableAtomic.h"

#include <string>
#include <vector>

namespace velk {

/// Shows a bitmap of the skin, and lays a second over it while a parameter listed with that one is on.
class ControlBitmap : public Control {
public:
    using Control::Control;

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;
    [[nodiscard]] Parameter* getParameter() const override { return nullptr; }
    void drawBackground(Canvas& canvas, const Rect& dirty) override;

private:
    struct Overlay {
        std::string parameterName;
        SharedPtr<Bitmap> bitmap;
    };

    void readOverlays(const Dictionary& list);
    bool onSwitch(const ParameterMessage& message);

    std::vector<Overlay> overlays_;  ///< Complete before their parameters are followed.
    CopyableAtomic<const Bitmap*> shownOverlay_ = nullptr;
};

}  // namespace velk
