/*
 * Turns a stereo pin into mid and side or back in one shared loop, to which both process() methods
 * pass only their formula. The formulas are generic, so each serves whole groups of samples and
 * the single ones left over.
 */
#include "dsp/mixing/MidSide.h"

#include "core/simd/Float4.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace velk {
namespace {

/// `convert` takes a value of each input channel and answers a pair of values for the outputs.
template <class Convert> int convertPair(const IOPin& in, IOPin& out, Convert convert) {
    const float* firstIn = in.getChannelDataByRole(ChannelRole::Left);
    const float* secondIn = in.getChannelDataByRole(ChannelRole::Right);
    float* firstOut = out.getChannelDataByRole(ChannelRole::Left);
    float* secondOut = out.getChannelDataByRole(ChannelRole::Right);
    const auto frames = static_cast<std::size_t>(std::min(in.getFrameCount(), out.getBlockSize()));

    std::size_t i = 0;
    for (; i + Float4::kSize <= frames; i += Float4::kSize) {
        // Both inputs are read before either output is written, or converting in place would feed
        // the new left into the right.
        const auto [first, second] = convert(Float4::load(firstIn + i), Float4::load(secondIn + i));
        first.store(firstOut + i);
        second.store(secondOut + i);
    }
    for (; i < frames; ++i) std::tie(firstOut[i], secondOut[i]) = convert(firstIn[i], secondIn[i]);
    return static_cast<int>(frames);
}

}  // namespace

int MSEncoder::process(const IOPin& in, IOPin& out) {
    return convertPair(in, out,
                       [](auto left, auto right) { return std::pair((left + right) * 0.5f, (right - left) * 0.5f); });
}

int MSDecoder::process(const IOPin& in, IOPin& out) {
    return convertPair(in, out, [](auto mid, auto side) { return std::pair(mid - side, mid + side); });
}

}  // namespace velk
