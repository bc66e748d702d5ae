/*
 * Saves one bank with far more programs and one with fewer than the plug-in started with, and
 * loads each into a newly opened instance, which must come back on the saved program.
 */
#include "plugin/vst/AdapterTest.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

using ProgramCountTest = AdapterTest;

TEST_F(ProgramCountTest, AProjectReopensOnItsPresetWhateverCountTheHostWasToldOf) {
    constexpr int kBeyondAnyHost = 200;
    open();
    while (plugin().duplicateProgram(1, "Copy") < kBeyondAnyHost) continue;
    plugin().setCurrentProgram(kBeyondAnyHost);
    instance->setParameter(kGain, 0.125f);
    const std::string longer = instance->getChunk(host::Chunk::Bank);
    while (plugin().getProgramCount() > 1) plugin().deleteProgram(0);
    const std::string shorter = instance->getChunk(host::Chunk::Bank);

    for (const auto& [bank, current] : {std::pair(longer, kBeyondAnyHost), {shorter, 0}}) {
        ASSERT_TRUE(open().setChunk(host::Chunk::Bank, bank));
        // Hosts may send back the number they have just read, which must not move the plug-in off
        // program 200.
        instance->setProgram(instance->getProgram());
        EXPECT_EQ(instance->getProgram(), current);
        EXPECT_EQ(instance->getParameter(kGain), 0.125f);
    }
    // Only one program is left, so 2 is ignored and the names of the missing ones are empty.
    instance->setProgram(2);
    EXPECT_EQ(instance->getProgram(), 0);
    EXPECT_THAT(instance->getProgramNames(), testing::ElementsAre("Copy", "", ""));
}

}  // namespace
}  // namespace velk::test
