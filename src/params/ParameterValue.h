#pragma once

#include "core/threads/CopyableAtomic.h"
#include "params/DisplayFormat.h"
#include "params/Parameter.h"

namespace velk {

class DisplayConverter;

/// One number within a range: a switch (bool), an integer (long) or a continuous value (float).
///
/// The number has three faces: the plain value in the range's units, the normalised position 0..1, which is always
/// linear in it, and the display value (Hz, dB) that the display scaling makes of the position.
template <class T> class ParameterValue : public Parameter {
public:
    ParameterValue(Module* owner, std::string_view name, std::string_view label, T minimum, T defaultValue, T maximum);
    ParameterValue(const ParameterValue&) = default;

    /// [any thread] Never waits.
    [[nodiscard]] virtual T getValue() const { return value_; }
    /// [any thread] Limits to the range, quantises, stores and broadcasts. A value that is not finite is ignored.
    virtual void setValue(T value, Source source);

    // Changing the range, the default or the step leaves the value alone and tells nobody.
    [[nodiscard]] virtual T getMinimum() const { return minimum_; }
    [[nodiscard]] virtual T getMaximum() const { return maximum_; }
    [[nodiscard]] virtual T getDefault() const { return default_; }
    virtual void setMinimum(T minimum) { minimum_ = minimum; }
    virtual void setMaximum(T maximum) { maximum_ = maximum; }
    virtual void setRange(T minimum, T maximum);
    virtual void setDefault(T value) { default_ = value; }
    virtual void setStep(T step) { step_ = step; }

    [[nodiscard]] virtual bool isNumeric() const { return true; }
    /// The value, mapped back from the normalised position.
    [[nodiscard]] virtual T getMappedValue() const;
    /// A second number, free for the product's use.
    [[nodiscard]] T getExtraValue() const { return extraValue_; }
    virtual void setExtraValue(T value) { extraValue_ = value; }

    /// The display value that a normalised position stands for.
    [[nodiscard]] T toPlain(float normalized) const;
    [[nodiscard]] virtual T getDisplayValue() const;
    virtual void setDisplayValue(T display, Source source);
    [[nodiscard]] std::string formatDisplayValue(T display) const;
    [[nodiscard]] virtual float getDisplayMinimum() const { return static_cast<float>(display_.getMinimum()); }
    [[nodiscard]] virtual float getDisplayMaximum() const { return static_cast<float>(display_.getMaximum()); }
    virtual void setDisplayMinimum(float minimum) { display_.setMinimum(minimum); }
    virtual void setDisplayMaximum(float maximum) { display_.setMaximum(maximum); }
    virtual void setDisplayRange(float minimum, float maximum);
    /// The converter must outlive the parameter and its copies.
    virtual void setConverter(const DisplayConverter* converter) { converter_ = converter; }

    [[nodiscard]] ParameterType getType() const override;
    [[nodiscard]] float getNormalized() const override;
    void setNormalized(float normalized, Source source) override;
    [[nodiscard]] float getFloat() const override;
    void setFloat(float value, Source source) override;
    [[nodiscard]] std::string getText() const override;
    bool setText(std::string_view text, Source source) override;
    [[nodiscard]] float getStep() const override;
    [[nodiscard]] int getStepCount() const override;
    void reset(Source source) override;
    void broadcastValue() override;
    void read(const Dictionary& definition) override;
    void readValue(const Dictionary& entry) override;
    void write(Dictionary& values) const override;

    /// A persistent parameter takes its value from the user's preferences here, and gives it back in release().
    void initialize() override;
    void release() override;
    bool receive(const Message& message) override;

protected:
    void listenerAdded(Radio* listener) override;

private:
    // Positions are doubles in here: a float cannot tell apart the neighbours of a wide integer range.
    [[nodiscard]] double getSpan() const;
    [[nodiscard]] double getPosition() const;
    void setPosition(double position, Source source);
    [[nodiscard]] T valueAt(double position) const;
    [[nodiscard]] T displayAt(double position) const;

    [[nodiscard]] bool isStepped() const;
    [[nodiscard]] T constrain(T value) const;
    void readSteps(const Dictionary& definition);
    [[nodiscard]] ParameterMessage describeValue(Source source);

    CopyableAtomic<T> value_;
    CopyableAtomic<T> minimum_;
    CopyableAtomic<T> maximum_;
    CopyableAtomic<T> default_;
    CopyableAtomic<T> step_{};  ///< In the value's units; 0 when none was given.
    CopyableAtomic<T> extraValue_{};
    T persistedValue_;    ///< As last taken from or given to the preferences.
    bool alwaysStepped_;  ///< Whatever the section says.
    DisplayFormat display_;
    const DisplayConverter* converter_ = nullptr;
};

extern template class ParameterValue<bool>;
extern template class ParameterValue<long>;
extern template class ParameterValue<float>;

}  // namespace velk
