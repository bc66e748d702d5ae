#pragma once

#include "core/Range.h"
#include "core/bus/Radio.h"

#include <map>
#include <string>
#include <string_view>

namespace velk {

class Note;

/// Maps the names of samples to the keys and velocities that play them. [one thread at a time]
class SampleManager : public Radio {
public:
    struct Entry {
        int tag = 0;  ///< Means something to the caller alone.
        Range<int> keys;
        Range<int> velocities;
    };

    explicit SampleManager(Module* owner) : Radio(owner) {}

    /// Replaces the entry of that name, if there is one.
    virtual const Entry& addSample(const std::string& name, int tag, Range<int> keys, Range<int> velocities);

    // An unknown name has the range from 0 to 0, and takes no other.
    [[nodiscard]] virtual Range<int> getKeyRange(std::string_view name) const;
    virtual bool setKeyRange(std::string_view name, Range<int> keys);
    [[nodiscard]] virtual Range<int> getVelocityRange(std::string_view name) const;
    virtual bool setVelocityRange(std::string_view name, Range<int> velocities);

    /// The first, by name, whose ranges hold the note; empty when there is none.
    [[nodiscard]] virtual std::string findSample(const Note& note) const;

private:
    [[nodiscard]] Range<int> getRange(std::string_view name, Range<int> Entry::*field) const;
    bool setRange(std::string_view name, Range<int> Entry::*field, Range<int> range);

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace velk
