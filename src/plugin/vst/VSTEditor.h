#pragma once

#include "plugin/vst/AEffEditor.h"

#include <memory>

namespace velk {

class Editor;
class Plugin;
class WindowTimer;

/// Connects the host's editor requests to the framework's editor. That exists from the start; its window, and the
/// timer that drives it in place of the host's idle calls, only while the host has it open. [editor thread]
class VSTEditor : public vst::AEffEditor {
public:
    static constexpr int kTickMilliseconds = 50;

    explicit VSTEditor(Plugin& plugin);
    ~VSTEditor() override;

    [[nodiscard]] Editor& getEditor() const { return *editor_; }

    bool getRect(vst::ERect*& rect) override;
    bool open(void* parentWindow) override;
    void close() override;
    bool isOpen() const override;
    bool onKeyDown(const vst::VstKeyCode& key) override;
    bool onKeyUp(const vst::VstKeyCode& key) override;

    virtual void invalidateAll();
    virtual void invalidateRect(const vst::ERect& rect);

private:
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<WindowTimer> timer_;
    vst::ERect rect_{};
};

}  // namespace velk
