#pragma once

#include "core/Range.h"
#include "params/ParameterOpaque.h"

namespace velk {

/// A sorted list of words or of key ranges, stored as one text: "a|b", "36:47|48:59". A message's data is an index.
/// [any thread] Every operation takes the plug-in's lock.
template <class T> class ParameterArray : public ParameterOpaque {
public:
    explicit ParameterArray(Module* owner, std::string_view name = {}, std::string_view label = {});
    ParameterArray(const ParameterArray&) = default;

    /// Throws std::out_of_range beyond the list.
    [[nodiscard]] virtual T getItem(unsigned index) const;
    /// Inserts in order and returns the position. The message carries the last index, wherever the item went.
    virtual unsigned addItem(const T& item, Source source);
    /// Announces the index even when it lies beyond the list.
    virtual void setItem(unsigned index, const T& item, Source source);
    /// Tells nobody.
    virtual void removeItem(unsigned index);

    [[nodiscard]] ParameterType getType() const override;
    [[nodiscard]] std::string getText() const override { return {}; }
    bool setText(std::string_view /*text*/, Source /*source*/) override { return false; }
    /// The number of items.
    [[nodiscard]] int getStepCount() const override;
    /// A definition adds to the list; stored state replaces it.
    void read(const Dictionary& definition) override;
    void readValue(const Dictionary& entry) override;
    void write(Dictionary& values) const override;

protected:
    void listenerAdded(Radio* listener) override;

    /// The caller holds the lock.
    [[nodiscard]] std::vector<T>& getItems() { return items_; }

private:
    void addItemsOf(const Dictionary& entry);

    std::vector<T> items_;
};

extern template class ParameterArray<std::string>;
extern template class ParameterArray<Range<short>>;

}  // namespace velk
