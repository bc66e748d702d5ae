#pragma once

#include "core/Rect.h"
#include "core/bus/Radio.h"

#include <memory>
#include <string>
#include <string_view>

namespace velk {

/// Lets the user type a value or a name directly over a control. One object serves one showing. [editor thread]
class PopupEditBox : public Radio {
public:
    static constexpr int kMaxLength = 64;  ///< Characters that can be typed.

    explicit PopupEditBox(Editor* editor, Module* owner = nullptr);
    PopupEditBox(const PopupEditBox&) = delete;
    PopupEditBox& operator=(const PopupEditBox&) = delete;
    ~PopupEditBox() override;

    /// Creates the windows, if the editor is open. The constructor does it.
    void initialize() final;

    /// Shows one line along the bottom of `area` (window coordinates) and runs until the user is done. True for Enter,
    /// and only then does `text` change; false for Escape, a click elsewhere or the loss of the focus.
    [[nodiscard]] bool show(const Rect& area, std::string_view prefix, std::string& text, std::string_view postfix);
    /// The message loop of `show`.
    [[nodiscard]] bool runModal(std::string& text);

private:
    struct Popup;

    Editor* editor_;
    std::unique_ptr<Popup> popup_;
};

}  // namespace velk
