/*
 * Keeps a list of values for each parameter name, indexed by sub-block, which is the frame offset
 * divided by the plug-in's granularity. schedule() writes into a list, lookup() reads from it, and
 * clear() empties the lists but keeps their names and memory, so the room made by prepare() serves
 * later blocks.
 */
#include "params/ParameterScheduler.h"

#include "core/Mission.h"
#include "plugin/PluginInfo.h"

#include <algorithm>

namespace velk {
namespace {

constexpr std::size_t kSpareSubBlocks = 3;

std::size_t toSubBlock(int frameOffset) {
    return static_cast<std::size_t>(frameOffset / std::max(1, Mission::getPluginInfo().getSchedulerGranularity()));
}

}  // namespace

void ParameterScheduler::prepare(std::string_view name) {
    // At a granularity of 64 this is 16383 / 64 + 1 + 3 = 259 entries, the longest list schedule()
    // can ask for.
    getValues(name).reserve(toSubBlock(kLargestBlock - 1) + 1 + kSpareSubBlocks);
}

void ParameterScheduler::schedule(std::string_view name, int frameOffset, float value) {
    const std::size_t subBlock = toSubBlock(std::clamp(frameOffset, 0, kLargestBlock - 1));
    auto& values = getValues(name);
    values.resize(subBlock + 1 + kSpareSubBlocks);
    values[subBlock] = value;
}

std::optional<float> ParameterScheduler::lookup(std::string_view name, int frameOffset) const {
    const auto entry = schedule_.find(name);
    // Division cuts towards zero, so an offset of -5 would otherwise read sub-block 0.
    if (entry == schedule_.end() || frameOffset < 0) return std::nullopt;

    const std::size_t subBlock = toSubBlock(frameOffset);
    return subBlock < entry->second.size() ? std::optional(entry->second[subBlock]) : std::nullopt;
}

void ParameterScheduler::clear() {
    for (auto& [name, values] : schedule_) values.clear();
}

std::vector<float>& ParameterScheduler::getValues(std::string_view name) {
    const auto entry = schedule_.find(name);
    return entry != schedule_.end() ? entry->second : schedule_[std::string(name)];
}

}  // namespace velk
