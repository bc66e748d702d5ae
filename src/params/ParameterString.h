#pragma once

#include "params/ParameterOpaque.h"

#include <mutex>

namespace velk {

/// What the two kinds of text parameter share. A message's data points to the characters, and is valid only during its
/// delivery. [any thread] Reading does not wait for the plug-in's lock.
class ParameterString : public ParameterOpaque {
public:
    [[nodiscard]] std::string getString() const;
    /// Answers whether the text was taken and announced.
    virtual bool setString(std::string_view text, Source source) = 0;

    [[nodiscard]] ParameterType getType() const override { return ParameterType::String; }
    [[nodiscard]] std::string getText() const override { return getString(); }
    bool setText(std::string_view text, Source source) override;
    [[nodiscard]] int getStepCount() const override { return kCountless; }
    void broadcastValue() override;
    /// An entry without a value is how an empty text is stored.
    void readValue(const Dictionary& entry) override;

protected:
    ParameterString(Module* owner, std::string_view name, std::string_view label, std::string_view text);
    ParameterString(const ParameterString& other);

    void storeAndBroadcast(std::string_view text, Source source);

private:
    mutable std::mutex textMutex_;
    std::string text_;
};

}  // namespace velk
