#pragma once

#include "params/Parameter.h"

#include <atomic>
#include <mutex>

namespace velk {

/// One choice out of a list of labels: all of an enumeration that does not depend on the type of its values.
/// It announces every change and only changes, whatever the broadcast mode, and a reset leaves it alone.
class ParameterChoice : public Parameter {
public:
    ~ParameterChoice() override;

    /// [any thread] Never waits.
    [[nodiscard]] unsigned getIndex() const { return index_; }
    /// [any thread] An index beyond the list is ignored.
    virtual void setIndex(unsigned index, Source source);
    /// [any thread] The first entry follows the last.
    void selectNext(Source source) { setIndex(getIndex() + 1 < labels_.size() ? getIndex() + 1 : 0, source); }
    [[nodiscard]] unsigned getDefaultIndex() const { return defaultIndex_; }
    virtual void setDefaultIndex(unsigned index) { defaultIndex_ = index; }

    /// [any thread] Empty beyond the list.
    [[nodiscard]] std::string getLabelAt(unsigned index) const;
    /// [any thread] Tells nobody.
    void setLabelAt(unsigned index, std::string_view label);

    [[nodiscard]] float getNormalized() const override;
    /// Every entry gets an equal share of 0..1.
    void setNormalized(float normalized, Source source) override;
    [[nodiscard]] std::string getText() const override;
    /// Renames the current entry; it selects nothing.
    bool setText(std::string_view text, Source source) override;
    [[nodiscard]] float getStep() const override;
    /// The number of entries.
    [[nodiscard]] int getStepCount() const override { return static_cast<int>(labels_.size()); }
    void broadcastValue() override;
    void read(const Dictionary& definition) override;
    void readValue(const Dictionary& entry) override;
    void write(Dictionary& values) const override;

    /// A persistent choice comes from the user's preferences here, and goes back in release() and on destruction.
    void initialize() override;
    void release() override;
    bool receive(const Message& message) override;

protected:
    ParameterChoice(Module* owner, std::string_view name, std::string_view label);
    ParameterChoice(const ParameterChoice& other);

    void listenerAdded(Radio* listener) override;

    void addLabel(std::string_view label);
    /// Replaces the values by those of a definition's "values" list, calling addLabel() for each.
    virtual void readEntries(const Dictionary& list) = 0;

private:
    [[nodiscard]] std::vector<std::string> copyLabels() const;
    [[nodiscard]] ParameterMessage describeValue(Source source);

    mutable std::mutex labelsMutex_;  ///< Guards the texts; their number is fixed with the definition.
    std::vector<std::string> labels_;
    std::atomic<unsigned> index_ = 0;
    unsigned defaultIndex_ = 0;
    unsigned persistedIndex_ = 0;  ///< As last taken from or given to the preferences.
};

}  // namespace velk
