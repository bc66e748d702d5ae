#pragma once

#include "core/bus/Radio.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

/// Records parameter values by the sub-block in which they arrived, for engines that apply changes within a block.
/// Its section serialises the calls.
class ParameterScheduler : public Radio {
public:
    /// Offsets are limited to a block of this many frames, whatever the host says.
    static constexpr int kLargestBlock = 16384;

    using Radio::Radio;

    /// Makes room, so that scheduling this name does not allocate.
    void prepare(std::string_view name);

    /// Afterwards the name's list ends three sub-blocks after this one; sub-blocks without a value hold 0.
    virtual void schedule(std::string_view name, int frameOffset, float value);
    /// Nothing beyond the end of the name's list.
    [[nodiscard]] virtual std::optional<float> lookup(std::string_view name, int frameOffset) const;
    virtual void clear();

private:
    std::vector<float>& getValues(std::string_view name);

    std::map<std::string, std::vector<float>, std::less<>> schedule_;
};

}  // namespace velk
