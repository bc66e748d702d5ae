/*
 * Checks pins, lists of pins and whole layouts, from single channels up to matching by totals.
 * Pins are built with known samples, mixed into one another, and read back one frame at a time
 * across their channels. Later tests rest on sharing: a cloned pin or a copied list still refers
 * to the same channels, so a change through one shows through the other.
 */
#include "plugin/io/IOConfig.h"
#include "plugin/io/IOPinMono.h"
#include "plugin/io/IOPinStereo.h"
#include "plugin/io/IOPinSurround51.h"
#include "support/Signals.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

using enum PinKind;

/// Channel i holds the one valid sample `first` + i, and has room for another.
std::unique_ptr<IOPin> makePin(PinKind kind, float first) {
    // The list is a temporary that is gone after this statement, so the clone must keep its
    // channels alive by itself.
    auto pin = IOPinConfig(kind, 1).getPin(0)->clone();
    pin->setSize(16);
    pin->setSize(2);
    pin->setFrameCount(1);
    for (int i = 0; i < pin->getChannelCount(); ++i) pin->getChannel(i)->getData()[0] = first + static_cast<float>(i);
    return pin;
}

Signal frameOf(const IOPin& pin, int frame) {
    Signal values;
    for (int i = 0; i < pin.getChannelCount(); ++i) values.push_back(pin.getChannel(i)->getData()[frame]);
    return values;
}

// In the table, targets start at 10, 11 and so on, and sources at 1, 2 and so on. Stereo into mono
// copies 1 + 2 = 3, adds to 10 + 3 = 13, but appends the first channel alone. Stereo into surround
// copies to channels 1 and 3 and zeroes the rest, yet adds to channels 0 and 1: 10 + 1 and 11 + 2.
TEST(IOPin, EveryKindMixesIntoEveryOtherByPlainCopiesAndSums) {
    const struct {
        PinKind target, source;
        Signal copied, added, appended;
    } cases[] = {
        {Mono, Mono, {1}, {11}, {1}},
        {Mono, Stereo, {3}, {13}, {1}},
        {Mono, Surround51, {10}, {10}, {0}},
        {Stereo, Mono, {1, 1}, {11, 12}, {1, 1}},
        {Stereo, Stereo, {1, 2}, {11, 13}, {1, 2}},
        {Stereo, Surround51, {10, 11}, {10, 11}, {0, 0}},
        {Surround51, Mono, {0, 1, 0, 1, 0, 0}, {11, 12, 13, 14, 15, 16}, {1, 1, 1, 1, 1, 1}},
        {Surround51, Stereo, {0, 1, 0, 2, 0, 0}, {11, 13, 12, 13, 14, 15}, {1, 2, 0, 0, 0, 0}},
        {Surround51, Surround51, {1, 2, 3, 4, 5, 6}, {10, 11, 12, 13, 14, 15}, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [kind, sourceKind, copied, added, appended] : cases) {
        const auto source = makePin(sourceKind, 1);
        const auto copy = makePin(kind, 10), sum = makePin(kind, 10), longer = makePin(kind, 10);
        SCOPED_TRACE(testing::Message() << source->getName() << " into " << copy->getName());
        copy->copyFrom(*source);
        sum->addFrom(*source);
        EXPECT_EQ(longer->appendFrom(*source), sourceKind == Surround51);
        EXPECT_EQ(frameOf(*copy, 0), copied);
        EXPECT_EQ(frameOf(*sum, 0), added);
        EXPECT_EQ(frameOf(*longer, 1), appended);
    }
}

TEST(IOPin, RolesFindAChannelInEveryKind) {
    const auto indicesOf = [](const IOPin& pin) {
        std::vector<int> indices;
        for (int role = 0; role < 8; ++role) indices.push_back(pin.getChannelIndex(static_cast<ChannelRole>(role)));
        return indices;
    };
    EXPECT_THAT(indicesOf(IOPinMono()), testing::Each(0));
    EXPECT_THAT(indicesOf(IOPinStereo()), testing::ElementsAre(0, 0, 0, 1, 0, 0, 0, 1));
    EXPECT_THAT(indicesOf(IOPinSurround51()), testing::ElementsAre(3, 0, 2, 1, 4, 5, 0, 1));
}

TEST(IOPin, APinSharesTheGivenChannelsAndCountsTheFramesThatAllHave) {
    // Left has three samples and right two, so two frames are complete. Scaling still reaches the
    // third left sample, which becomes 6. Doubled, 1e-30 is still a normal float, so the flush
    // works with a higher limit than the true denormal range.
    Signal left{1, 1e-30f, 3}, right{4, 5};
    const auto leftChannel = channelOn(left), rightChannel = channelOn(right);
    const auto pin = IOPinStereo(&leftChannel, &rightChannel).clone();
    EXPECT_EQ(pin->getFrameCount(), 2);
    pin->scale(2);
    pin->flushDenormals();
    EXPECT_THAT(left, testing::ElementsAre(2, 0, 6));
    EXPECT_FALSE(pin->setChannel(2, leftChannel));
    EXPECT_EQ(pin->getChannel(-1), nullptr);
}

TEST(IOPinConfig, ChannelsAreCountedThroughThePinsWhichOutliveTheFirstList) {
    auto original = std::make_unique<IOPinConfig>(Mono, 1);
    original->addPin(IOPinStereo());
    const IOPinConfig copy = *original;
    original->setBlockSize(32);
    original.reset();

    EXPECT_EQ(copy.getText(), "mono/stereo");
    // The mono pin takes index 0 and the stereo pin 1 and 2, so index 2 is the right channel and 3
    // is past the end.
    EXPECT_EQ(copy.getChannel(2), copy.getPin(1)->getChannelByRole(ChannelRole::Right));
    EXPECT_EQ(copy.getChannel(2)->getSize(), 32);
    EXPECT_EQ(copy.getChannel(3), nullptr);
    EXPECT_EQ(copy.getChannel(-1), nullptr);
}

TEST(IOConfig, LayoutsMatchByTheirChannelTotals) {
    const IOConfig stereo({Stereo, 1}, {Stereo, 1});
    EXPECT_EQ(stereo.getText(), "stereo/stereo");
    // Two mono pins equal one stereo pin, since both give two channels. Inputs and outputs are
    // each compared, as the next two lines show.
    EXPECT_TRUE(stereo == IOConfig({Mono, 2}, {Stereo, 1}));
    EXPECT_FALSE(stereo == IOConfig({Mono, 1}, {Stereo, 1}));
    EXPECT_FALSE(stereo == IOConfig({Stereo, 1}, {Surround51, 1}));
}

}  // namespace
}  // namespace velk::test
