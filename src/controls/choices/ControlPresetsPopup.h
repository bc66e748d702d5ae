#pragma once

#include "controls/Control.h"

namespace velk {

struct CategoryNode;

/// Shows the name of the current preset. A click opens the list of all presets; the context menu edits the current
/// one, and loads and saves whole libraries. Whatever it shows is the plug-in's: it has no state of its own.
class ControlPresetsPopup : public Control {
public:
    explicit ControlPresetsPopup(Editor* editor, const Rect& bounds = {}) : Control(editor, bounds) {}

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    void initialize() override;
    bool receive(const Message& message) override;
    void buildContextMenu(PopupMenu& menu, Point point) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

private:
    /// The plug-in of the editor, if there are both.
    [[nodiscard]] Plugin* findLibrary() const;
    /// Only where findLibrary() has found it.
    [[nodiscard]] Plugin& getLibrary() const { return *findLibrary(); }

    void pickPreset();
    /// Answers whether the current preset is among those added.
    bool addCategory(PopupMenu& menu, const CategoryNode& category);
    void addFavorites(PopupMenu& menu);
    void addLibraryCommands(PopupMenu& menu);

    void perform(int command);
    void renamePreset();
    void clonePreset();
    void revertPreset();
    void loadBank();
    void restoreFactoryBank();
    void saveBank(bool asDefault);
};

}  // namespace velk
