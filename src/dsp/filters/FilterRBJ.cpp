/*
 * Designs coefficients in the thread of the setter and publishes them for process() to pick up by
 * block.
 */
#include "dsp/filters/FilterRBJ.h"

namespace velk {

void FilterRBJ::computeCoefficients() {
    coefficients_.publish(designBiquad({getType(), getFrequency(), getQ(), getGain(), isQBandwidth_}));
}

void FilterRBJ::reset() {
    coefficients_.publish({});
    // Otherwise a setter that repeats its value would leave the filter silent.
    forgetDesign();
    clearState();
}

int FilterRBJ::process(const IOChannel<float>& in, IOChannel<float>& out) {
    process(in.samples(), matchOutput(in, out));
    return out.getValidCount();
}

}  // namespace velk
