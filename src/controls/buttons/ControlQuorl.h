#pragma once

#include "controls/buttons/ControlURL.h"

namespace velk {

/// The maker's logo: a link whose context menu switches the CPU meters and sends the last crash report.
class ControlQuorl : public ControlURL {
public:
    using ControlURL::ControlURL;

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool receive(const Message& message) override;
    void buildContextMenu(PopupMenu& menu, Point point) override;
};

}  // namespace velk
