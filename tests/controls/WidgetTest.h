#pragma once

#include "params/ParameterEnum.h"
#include "params/ParameterValue.h"
#include "support/EditorTest.h"

#include <gmock/gmock.h>

#include <cmath>

namespace velk::test {

/// A plug-in with a parameter of each kind, and the means to show one widget of it.
class WidgetTest : public EditorTest {
protected:
    static constexpr int kFrameSize = 20;
    /// Over a widget that show() placed, if it is at least a frame large; and well away from it.
    static constexpr Point kInside{110, 160};
    static constexpr Point kOutside{300, 20};

    WidgetTest() {
        startPlugin(R"(
            <Level class="ParameterValue" type="float" name="Volume" minval="0" defval="0.5" maxval="1" unit="%"
                   scope="module" automatable="true"><display min="0" max="100" precision="0"/></Level>
            <Pan class="ParameterValue" type="float" name="Pan" minval="-1" defval="0" maxval="1" scope="module"
                 automatable="true"/>
            <Count class="ParameterValue" type="integer" name="Count" minval="0" defval="0" maxval="4" scope="module"/>
            <Power class="ParameterValue" type="bool" name="Power" value="false" scope="module" automatable="true"/>
            <Band class="ParameterEnum" type="integer" name="Band" unit="dB" scope="module" automatable="true"><values>
                <entry value="0" display="Low"/><entry value="1" display="Mid"/><entry value="2" display="High"/>
            </values></Band>
            <Word class="ParameterEnum" type="string" name="Word" scope="module" automatable="true"><values>
                <entry value="a" display="Yes"/><entry value="b" display="No"/>
            </values></Word>
            <Nothing class="ParameterEnum" type="integer" name="Nothing" scope="module"/>
            <section name="Left"><Trim class="ParameterValue" type="float" name="Trim" scope="module"/></section>
            <section name="Right"><Trim class="ParameterValue" type="float" name="Trim" scope="module"/></section>)");
    }

    /// Opens an editor with one widget at (100, 150), from the attributes and the child elements of its entry.
    template <class Class = Control> Class& show(const std::string& keys, const std::string& elements = {}) {
        openEditor(R"(<widget id="widget" x="100" y="150" )" + keys + ">" + elements + "</widget>");
        return control<Class>("widget");
    }

    /// A vertical filmstrip of squares whose shades of red getFrameAt() tells apart.
    void addStrip(const std::string& id, int frames) {
        const auto paint = [](Point p) { return Pixel{0xFF000000u | (p.y / kFrameSize + 1u) * kShadeStep << 16}; };
        addBitmap(id, {kFrameSize, kFrameSize * frames}, paint, "frames=\"" + std::to_string(frames) + '"');
    }

    /// The frame of a strip that the window shows there, with a fraction for a blend; -1 for the black background.
    double getFrameAt(Point point = kInside) {
        return std::round(static_cast<double>(user->getPixel(point) >> 16) / kShadeStep * 4.0) / 4.0 - 1.0;
    }

    [[nodiscard]] float get(std::string_view name) const { return parameter(name).getNormalized(); }
    /// As the host's automation does.
    void set(std::string_view name, float normalized) { parameter(name).setNormalized(normalized, Source::Host); }

    /// What a host is told of one proper gesture.
    static std::vector<std::string> gestureOn(const std::string& name) {
        return {"begin " + name, "set " + name, "end " + name};
    }

private:
    static constexpr unsigned kShadeStep = 32;
};

}  // namespace velk::test
