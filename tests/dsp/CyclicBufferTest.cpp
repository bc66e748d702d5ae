/*
 * Checks what a ring of eight samples holds after overfilling, short reads and overlap-add. The
 * fixture first moves the start of the data, so that each test also runs with its samples wrapped
 * around the end of the storage.
 */
#include "dsp/CyclicBuffer.h"

#include "support/Signals.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

using testing::ElementsAre;

/// Runs each test with the samples starting at every position of the storage.
class CyclicBufferAt : public testing::TestWithParam<int> {
protected:
    CyclicBufferAt() { buffer.skip(buffer.writeZeros(GetParam())); }

    Signal contents() {
        // Asks for far more than the ring can hold and keeps what peek() reports. Peeking leaves
        // the samples in place for the steps after it.
        Signal samples(100);
        samples.resize(buffer.peek(samples.data(), 100));
        return samples;
    }

    CyclicBuffer<float> buffer{8};
    const Signal ramp{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};

INSTANTIATE_TEST_SUITE_P(Position, CyclicBufferAt, testing::Range(0, 8));

TEST_P(CyclicBufferAt, AFullBufferKeepsTheNewestAndAReadGetsWhatThereIs) {
    buffer.write(ramp.data(), 5);
    buffer.write(ramp.data() + 5, 5);
    EXPECT_THAT(contents(), ElementsAre(3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_EQ(buffer.consume(5, 0.0f), 5);

    Signal read(5, -1.0f);
    EXPECT_EQ(buffer.read(read.data(), 5), 3);
    EXPECT_THAT(read, ElementsAre(8, 9, 10, -1, -1));
    EXPECT_EQ(buffer.getCount(), 0);
}

TEST_P(CyclicBufferAt, AFrameIsAddedToTheNewestSamplesAndStoredWhereItReachesFurther) {
    buffer.write(ramp.data() + 8, 2);
    // The frame ends level with the newest sample: 5 and 6 land on 9 and 10, while 1 to 4 go in
    // before them.
    buffer.overlapAdd(ramp.data(), 6);
    EXPECT_THAT(contents(), ElementsAre(1, 2, 3, 4, 14, 16));
    buffer.writeZeros(1);
    buffer.overlapAdd(ramp.data(), 5);
    EXPECT_THAT(contents(), ElementsAre(1, 2, 4, 6, 17, 20, 5));
}

}  // namespace
}  // namespace velk::test
