/*
 * Checks how a channel sizes, copies, mixes and shares its buffer, on signals small enough to work
 * out by hand. A channel either has a buffer of its own or lies over a signal that the test holds,
 * and several tests turn on that difference. Nothing is shared between tests.
 */
#include "plugin/io/IOChannel.h"

#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <gmock/gmock.h>
#include <limits>

namespace velk::test {
namespace {

using testing::ElementsAre;

TEST(IOChannel, ABufferIsAMultipleOfSixteenAndOneOutOfRangeIsNone) {
    IOChannel<float> channel(600);
    EXPECT_EQ(channel.getCapacity(), 608);
    EXPECT_EQ(channel.getSize(), 608);
    EXPECT_EQ(channel.getValidCount(), 0);

    for (const int size : {0, -1, std::numeric_limits<int>::max()}) {
        channel.resize(size);
        EXPECT_EQ(channel.getData(), nullptr);
        EXPECT_EQ(channel.getSize(), 0);
    }
}

TEST(IOChannel, CopyingGrowsTheTargetButNeverAnOutsideBuffer) {
    Signal source{1, 2, 3, 4, 5};
    Signal small{9, 9};
    auto target = channelOn(small);
    // Five samples do not fit the two wrapped here, so the target ends on other memory.
    target.copyFrom(channelOn(source));
    EXPECT_EQ(samplesOf(target), source);
    EXPECT_THAT(small, ElementsAre(9, 9));
}

TEST(IOChannel, AddingAndAppendingStopAtTheSmallerSize) {
    Signal source{1, 2, 3, 4, 5};
    Signal storage{10, 10, 10};
    auto target = channelOn(storage);
    target.addFrom(channelOn(source));
    EXPECT_THAT(samplesOf(target), ElementsAre(11, 12, 13));

    target.setValidCount(0);
    // The view starts at index 4 and its length of 0 means the rest, so it appends just the 5. The
    // next append has room for 1 and 2 only and answers false, leaving 5, 1, 2 to be doubled.
    EXPECT_TRUE(target.appendFrom(IOChannel<float>(channelOn(source), 4, 0)));
    EXPECT_FALSE(target.appendFrom(channelOn(source)));
    EXPECT_THAT(samplesOf(target.scale(2)), ElementsAre(10, 2, 4));
}

TEST(IOChannel, AViewEndsWithItsChannelAndKeepsTheBufferAlive) {
    IOChannel<float> channel(16);
    channel.clear();
    channel.getData()[15] = 7;
    const IOChannel<float> view(channel, 14, 100);
    channel.resize(64);
    EXPECT_THAT(samplesOf(view), ElementsAre(0, 7));
}

TEST(IOChannel, WhatABlockDoesNeitherAllocatesNorFrees) {
    Signal host(100, 1.0f);
    IOChannel<float> work(128);
    IOChannel<float> output(128);

    const AllocationCounter counter;
    output.wrap(host.data(), 100);
    work.setSize(10);
    work.copyFrom(output);
    output.copyFrom(work.scale(3));
    EXPECT_EQ(counter.getCount(), 0);
    EXPECT_EQ(host.back(), 3);
}

}  // namespace
}  // namespace velk::test
