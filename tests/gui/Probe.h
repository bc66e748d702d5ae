/*
 * Provides a control that records the window messages it gets and counts its paints, and a product
 * whose layouts can create it by the type name "Probe". ProbeTest starts that product with a
 * float, a bool and an enum parameter to bind to. A test fetches a control with probe(), sends it
 * input and reads takeEvents(), and may replace answer to choose what receive() returns.
 */
#pragma once

#include "gui/ControlManager.h"
#include "support/EditorTest.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velk::test {

/// A control that takes whatever it is offered, and tells what that was.
class Probe : public Control {
public:
    using Control::Control;

    // The copy takes the recorded events, the paint count and the answer with it.
    std::unique_ptr<Control> clone() const override { return std::make_unique<Probe>(*this); }
    void draw(Canvas& /*canvas*/, const Rect& /*dirty*/) override { ++paints; }

    // An event is recorded before answer runs, so an answer that calls takeEvents() finds the
    // current one in it. Moves are left out of the record but still go to answer; messages that
    // are not window messages go to the base class.
    bool receive(const Message& message) override {
        const auto* event = message.as<WindowMessage>();
        if (!event) return Control::receive(message);
        if (!event->is(WindowCode::PointerMoved)) events_.emplace_back(event->getCode(), event->point);
        return answer(*event);
    }

    using Event = std::pair<WindowCode, Point>;
    /// All since the last call, except plain moves.
    std::vector<Event> takeEvents() { return std::exchange(events_, {}); }

    // Must hold a callable: receive() calls it unchecked, and an empty std::function throws.
    std::function<bool(const WindowMessage&)> answer = [](const WindowMessage&) { return true; };
    int paints = 0;

private:
    std::vector<Event> events_;
};

/// A product that adds the control type "Probe".
class ProbeInfo : public TestPluginInfo {
public:
    std::unique_ptr<ControlManager> createControlManager(Editor* editor) const override {
        return std::make_unique<Factory>(editor);
    }

private:
    struct Factory : ControlManager {
        using ControlManager::ControlManager;
        std::unique_ptr<Control> createControl(const Dictionary& entry, std::string_view type, Parameter* parameter,
                                               Editor* editor) const override {
            if (type == "Probe") return std::make_unique<Probe>(editor);
            // Other types still come from the base class, so a layout can mix probes with ordinary
            // controls.
            return ControlManager::createControl(entry, type, parameter, editor);
        }
    };
};

class ProbeTest : public EditorTestOf<ProbeInfo> {
protected:
    ProbeTest() {
        startPlugin(R"(
            <Gain class="ParameterValue" type="float" name="Gain" minval="0" defval="0" maxval="1" scope="module" automatable="true"/>
            <On class="ParameterValue" type="bool" name="On" scope="module" automatable="true"/>
            <Mode class="ParameterEnum" type="integer" name="Mode" scope="module" automatable="true">
                <values><entry value="0" display="Low"/><entry value="1" display="High"/></values>
            </Mode>)");
    }

    Probe& probe(std::string_view id) const { return control<Probe>(id); }
};

}  // namespace velk::test
