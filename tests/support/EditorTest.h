#pragma once

#include "controls/Control.h"
#include "core/Text.h"
#include "storage/Resources.h"
#include "support/OpenEditor.h"
#include "support/PluginTest.h"
#include "support/Png.h"
#include "support/Popups.h"

#include <optional>
#include <string>
#include <string_view>

namespace velk::test {

/// A whole Controls.xml: the elements of some controls on a black background of that size, whose id is
/// "special::background".
inline std::string makeControls(std::string_view controls, Point size = {400, 300}) {
    return formatString(
        R"(<dict file-format="0.7"><controls><panel class="Container" id="special::background" )"
        R"(width="%d" height="%d" background="#000000"><controls>%s</controls></panel></controls></dict>)",
        size.x, size.y, std::string(controls).c_str());
}

/// A plug-in with its editor open in a real window:
///
///     startPlugin(R"(<Gain class="ParameterValue" type="float" name="Gain" scope="module" automatable="true"/>)");
///     openEditor(R"(<knob class="Knob" id="gain" parameter="Gain" x="10" y="10" width="40" height="40"/>)");
///     user->drag({30, 30}, {30, -76});
///     popups.choose("Knob Mode > Circular");
///     user->click({30, 30}, {}, host::Button::Right);
template <class Info> class EditorTestOf : public PluginTestOf<Info> {
protected:
    /// Adds an image to the default skin. `keys` are the further attributes of its entry, as in `frames="4"`.
    void addBitmap(const std::string& id, Point size, const Painter& paint, const std::string& keys = {}) {
        this->installation.writeResource("Images/" + id + ".png", makePng(size, paint));
        bitmaps_ += '<' + id + " filename=\"" + id + ".png\" " + keys + "/>";
        const File description(this->installation.writeResource(
            "Resources.xml", R"(<dict file-format="0.7"><bitmaps>)" + bitmaps_ + "</bitmaps></dict>"));
        ASSERT_TRUE(Mission::getResources()->load(description).succeeded());
    }

    /// See makeControls(). Starts a plug-in without parameters if there is none yet.
    Editor& openEditor(std::string_view controls, Point size = {400, 300}) {
        this->installation.writeResource("Controls.xml", makeControls(controls, size));
        return openEditor();
    }

    /// From whatever Controls.xml the installation has. Ends the editor before it, if there is one.
    Editor& openEditor() {
        user.reset();
        if (!this->host) this->startPlugin("");
        user.emplace(this->host->createEditor());
        return editor();
    }

    Editor& editor() const { return *this->host->getEditor(); }

    /// Throws when there is none of that id and class.
    template <class Class = Control> Class& control(std::string_view id, int n = 0) const {
        auto* found = dynamic_cast<Class*>(editor().findControl(id, n));
        if (found == nullptr) throw std::out_of_range("no such control: " + std::string(id));
        return *found;
    }

    /// In window coordinates.
    Point centerOf(std::string_view id, int n = 0) const { return control(id, n).getAbsoluteRect().getCenter(); }

    Popups popups;
    std::optional<OpenEditor> user;  ///< Reset it before restarting the plug-in.

private:
    std::string bitmaps_;
};

using EditorTest = EditorTestOf<TestPluginInfo>;

}  // namespace velk::test
