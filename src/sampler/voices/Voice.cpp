/*
 * Switches between playing and idle as notes start and stop, with zero frames as its output.
 */
#include "sampler/voices/Voice.h"

#include "plugin/io/IOPin.h"

namespace velk {

void Voice::start(const Note& note) {
    note_ = note;
    state_ = State::Playing;
}

bool Voice::render(int /*frames*/, IOPin& output) {
    output.setFrameCount(0);
    return false;
}

void Voice::stop(const Note& /*noteOff*/, bool /*immediately*/) {
    state_ = State::Idle;
}

}  // namespace velk
