#pragma once

#include "params/Settings.h"
#include "storage/Dictionary.h"
#include "support/PluginTest.h"

#include <string>
#include <string_view>
#include <vector>

namespace velk::test {

/// Stored values in the current form.
inline Dictionary makeValues(std::string_view content) {
    return Dictionary("<dict><file-format value='0.7'/>" + std::string(content) + "</dict>");
}

/// A tree defined by the given elements.
struct ParameterTree : Settings {
    explicit ParameterTree(std::string_view content) { define(Dictionary(makeSettings(content))); }

    template <class Class = Parameter> Class& get(std::string_view name = "P", int cloneIndex = 0) {
        Parameter* parameter = findParameter(name, cloneIndex);
        if (!parameter) throw std::out_of_range("no parameter " + std::string(name));
        return dynamic_cast<Class&>(*parameter);
    }
};

/// Keeps what a parameter says: its greeting apart from the changes after it.
struct ChangeLog : Radio {
    explicit ChangeLog(Parameter& parameter) {
        tuneIn(&parameter);
        greetings.swap(changes);
    }

    bool receive(const Message& message) override {
        changes.push_back(*message.as<ParameterMessage>());
        return true;
    }

    std::vector<ParameterMessage> greetings;
    std::vector<ParameterMessage> changes;
};

}  // namespace velk::test
