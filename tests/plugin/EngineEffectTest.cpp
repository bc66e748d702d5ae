/*
 * Runs a bare engine effect, built from a null pointer, on three samples of a mono input and a
 * stereo output.
 */
#include "plugin/EngineEffect.h"

#include "plugin/io/IOPinConfig.h"
#include "support/Signals.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

// The using-declarations let a test construct the effect and reach getWorkPin directly.
struct PlainEffect : EngineEffect {
    using EngineEffect::EngineEffect;
    using EngineEffect::getWorkPin;
};

TEST(EngineEffect, ItPassesTheFirstChannelAndKeepsAWorkPinOfTheBlockSize) {
    PlainEffect engine(nullptr);
    engine.setBlockSize(64);
    EXPECT_EQ(engine.getWorkPin().getBlockSize(), 64);

    Signal in{1, 2, 3}, left(3), right(3);
    IOPinConfig inputs(PinKind::Mono, 1), outputs(PinKind::Stereo, 1);
    inputs.setChannel(0, channelOn(in));
    outputs.setChannel(0, channelOn(left));
    outputs.setChannel(1, channelOn(right));
    engine.process(inputs, outputs, 3);
    EXPECT_EQ(left, in);
    // The mono input goes to the left channel alone; it is not spread over both.
    EXPECT_THAT(right, testing::Each(0));
}

}  // namespace
}  // namespace velk::test
