#pragma once

#include "core/bus/DataWord.h"
#include "core/bus/MessageCodes.h"

#include <memory>

namespace velk {

class Radio;

/// What radios pass to each other. A message lives on its sender's stack; a receiver that keeps one keeps a clone.
class Message {
public:
    Message() = default;
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;
    virtual ~Message() = default;

    [[nodiscard]] virtual std::unique_ptr<Message> clone() const { return std::make_unique<Message>(*this); }

    /// Whether this message has one of the given codes, and so their kind: `message.is(PluginCode::EffectChanged)`.
    template <class... Codes> [[nodiscard]] bool is(Codes... candidates) const {
        return ((kind == kindOf(candidates) && code == static_cast<std::uint32_t>(candidates)) || ...);
    }

    /// This message as the given kind, or null when it is of another.
    template <class Kind> [[nodiscard]] const Kind* as() const {
        return kind == Kind::kKind ? static_cast<const Kind*>(this) : nullptr;
    }

    /// This message as the given kind if it also has the given code, else null.
    template <class Kind> [[nodiscard]] const Kind* as(typename Kind::Code wanted) const {
        return is(wanted) ? static_cast<const Kind*>(this) : nullptr;
    }

    Radio* sender = nullptr;  ///< Null for the window procedure's events.
    MessageKind kind = MessageKind::None;
    std::uint32_t code = 0;
    DataWord data;
};

/// What the eight kinds have in common: `Kind` is the deriving class and `CodeType` its enumeration of codes.
template <class Kind, class CodeType> class MessageOf : public Message {
public:
    using Code = CodeType;
    static constexpr MessageKind kKind = kindOf(Code{});

    [[nodiscard]] Code getCode() const { return static_cast<Code>(code); }

    [[nodiscard]] std::unique_ptr<Message> clone() const override {
        return std::make_unique<Kind>(static_cast<const Kind&>(*this));
    }

protected:
    MessageOf(Radio* from, Code event, DataWord payload) {
        sender = from;
        kind = kKind;
        code = static_cast<std::uint32_t>(event);
        data = payload;
    }
};

}  // namespace velk
