#pragma once

#include "plugin/io/IOPinConfig.h"

#include <string>

namespace velk {

/// A plug-in's layout: its input pins and its output pins. Copies share the pins.
class IOConfig {
public:
    IOConfig() = default;
    IOConfig(IOPinConfig inputs, IOPinConfig outputs);

    [[nodiscard]] IOPinConfig& getInputs() { return inputs_; }
    [[nodiscard]] const IOPinConfig& getInputs() const { return inputs_; }
    [[nodiscard]] IOPinConfig& getOutputs() { return outputs_; }
    [[nodiscard]] const IOPinConfig& getOutputs() const { return outputs_; }
    void setInputs(const IOPinConfig& inputs) { inputs_ = inputs; }
    void setOutputs(const IOPinConfig& outputs) { outputs_ = outputs; }

    [[nodiscard]] int getInputChannelCount() const { return inputs_.getChannelCount(); }
    [[nodiscard]] int getOutputChannelCount() const { return outputs_.getChannelCount(); }

    bool setBlockSize(int frames);

    /// Inputs, then outputs, such as "mono/stereo".
    [[nodiscard]] std::string getText() const;

    /// Layouts match by their channel totals, however those are split into pins.
    [[nodiscard]] bool operator==(const IOConfig& other) const;

private:
    IOPinConfig inputs_;
    IOPinConfig outputs_;
};

}  // namespace velk
