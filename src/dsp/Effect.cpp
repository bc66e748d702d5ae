/*
 * Flag changes go through change(), so update() broadcasts to the listeners only when the flags
 * really differ. The rest is what derived effects inherit: pins processed channel by channel, a
 * flush that delivers nothing, and the check that ends a preparation.
 */
#include "dsp/Effect.h"

#include "core/bus/PluginMessage.h"
#include "dsp/HostSampleRate.h"

#include <algorithm>

namespace velk {

void Effect::setFlag(Flags<EffectFlag> mask, bool on) {
    Flags<EffectFlag> flags = flags_;
    if (flags.has(mask) == on) return;
    flags.set(mask, on);
    change(flags_, flags);
}

float Effect::getHostSampleRate() const {
    return static_cast<float>(findHostSampleRate(*this).value_or(getSampleRate()));
}

int Effect::getProperty(int key) const {
    const auto entry = properties_.find(key);
    return entry != properties_.end() ? entry->second : 0;
}

bool Effect::checkPrepared() {
    // Clearing isPreparing_ on success makes later calls answer false until startPrepare() begins
    // new work.
    if (!isPreparing_ || !isPrepared()) return false;
    isPreparing_ = false;
    return true;
}

int Effect::process(const IOPin& in, IOPin& out) {
    int result = 0;
    for (int i = 0; i < std::min(in.getChannelCount(), out.getChannelCount()); ++i) {
        // Starting from 0, min() discards positive frame counts: results of 512 and -1 give -1. A
        // negative result does not keep the remaining channels from being processed.
        result = std::min(result, process(*in.getChannel(i), *out.getChannel(i)));
    }
    return result;
}

int Effect::flush(IOChannel<float>& out) {
    out.setValidCount(0);
    return 0;
}

void Effect::update() {
    broadcast(PluginMessage(this, PluginCode::EffectChanged));
}

}  // namespace velk
