#pragma once

#include "core/bus/Message.h"

#include <string>
#include <string_view>

namespace velk {

/// A parameter's new value, or a request to a parameter.
///
/// Automation sends these from the audio thread, so a new message only borrows its name, which must outlive it.
/// A copy owns its name.
class ParameterMessage final : public MessageOf<ParameterMessage, ParameterCode> {
public:
    ParameterMessage(Radio* from, Code event, std::string_view parameterName, int clone, DataWord plainValue,
                     float normalized, Source origin)
        : MessageOf(from, event, plainValue), name(parameterName), value(normalized), cloneIndex(clone),
          source(origin) {}
    /// A temporary text would be gone before the message is.
    template <std::same_as<std::string> Temporary>
    ParameterMessage(Radio*, Code, Temporary&&, int, DataWord, float, Source) = delete;

    ParameterMessage(const ParameterMessage& other) : MessageOf(other) { *this = other; }
    ParameterMessage& operator=(const ParameterMessage& other) {
        if (this == &other) return *this;
        Message::operator=(other);
        name = ownedName_ = other.name;
        value = other.value;
        cloneIndex = other.cloneIndex;
        source = other.source;
        return *this;
    }

    std::string_view name;
    float value = 0.0f;  ///< Normalised, 0 to 1.
    int cloneIndex = 0;
    Source source = Source::Host;

private:
    std::string ownedName_;
};

}  // namespace velk
