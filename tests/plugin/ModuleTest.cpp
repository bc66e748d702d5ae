/*
 * Works on a running gain plug-in with one or two modules: lending out temporary buffers, silence
 * while inactive, and how the parameters of two modules share the host's list. The host index of a
 * parameter is the module number times kGainParameterCount plus its place in the module, and the
 * tests with two modules rely on this sum.
 */
#include "plugin/Module.h"

#include "core/Logger.h"
#include "plugin/GainTest.h"
#include "support/AllocationCounter.h"

#include <gmock/gmock.h>
#include <set>

namespace velk::test {
namespace {

using ModuleTest = GainTest;

TEST_F(ModuleTest, LendsItsBuffersWithoutAllocatingAndThenGrows) {
    Mission::getLogger()->setLevel(LogLevel::Verbose);
    std::array<IOChannel<float>*, Module::kTempBufferCount + 1> lent{};
    {
        // The counter covers the loan alone, so that reading the log later does not count.
        const AllocationCounter counter;
        std::generate_n(lent.begin(), Module::kTempBufferCount, [&] { return module()->getTempBuffer(); });
        EXPECT_EQ(counter.getCount(), 0);
    }
    EXPECT_THAT(installation.readLog(), testing::Not(testing::HasSubstr("Module temporary buffers increased")));
    lent.back() = module()->getTempBuffer();
    EXPECT_THAT(installation.readLog(), testing::HasSubstr("| Module temporary buffers increased to 33\n"));
    EXPECT_EQ(std::set(lent.begin(), lent.end()).size(), lent.size());
    for (const auto* buffer : lent) EXPECT_EQ(buffer->getSize(), Module::kTempBufferSize);

    module()->releaseTempBuffer(lent[5]);
    // Releasing the same buffer twice must put it back once: the next request returns lent[5], and
    // the one after it grows the store to 34 instead of lending lent[5] again.
    module()->releaseTempBuffer(lent[5]);
    EXPECT_EQ(module()->getTempBuffer(), lent[5]);
    EXPECT_THAT(lent, testing::Not(testing::Contains(module()->getTempBuffer())));
    EXPECT_THAT(installation.readLog(), testing::HasSubstr("| Module temporary buffers increased to 34\n"));

    const IOChannel<float> stranger;
    module()->releaseTempBuffer(&stranger);
    EXPECT_THAT(installation.readLog(),
                testing::HasSubstr("| void __thiscall velk::Module::releaseTempBuffer(class velk::IOChannel<float> *) "
                                   "const: failed to release temporary buffer\n"));
}

TEST_F(ModuleTest, IsSilentWhileInactive) {
    const Audio ones(2, std::vector(64, 1.0f));
    EXPECT_EQ(host->process(ones)[0].back(), 1.0f);
    plugin().setModulesActive(false);
    EXPECT_THAT(host->process(ones)[0], testing::Each(0.0f));
}

struct TwoModules : GainInfo {
    int getModuleCount() const override { return 2; }
};

using TwoModulesTest = GainTestOf<TwoModules>;

TEST_F(TwoModulesTest, TheHostSeesOneListAfterTheOther) {
    const Module* second = plugin().getModule(1);
    Parameter& gain = at(kGainParameterCount + kGain);
    EXPECT_EQ(plugin().getHostParameterCount(), 2 * kGainParameterCount);
    EXPECT_EQ(&gain, plugin().findParameter(second, "Gain"));
    // The name is cut to 8 characters, with the letter of the module in front.
    EXPECT_EQ(gain.getDisplayName(8), "B Amplif");
    EXPECT_EQ(plugin().getHostIndex(gain), kGainParameterCount + kGain);
    EXPECT_EQ(plugin().getHostIndex(second, "Gain", 0), kGainParameterCount + kGain);
    EXPECT_EQ(plugin().getHostIndex(second, "Missing", 0), -1);
    EXPECT_EQ(plugin().getHostParameter(2 * kGainParameterCount), nullptr);
    // Bypass exists once for both modules, so two host indices lead to the same object.
    EXPECT_EQ(&at(kGainParameterCount + kBypass), &at(kBypass));
}

TEST_F(TwoModulesTest, ModulesAreCopiedResetAndSwapped) {
    at(kGain).setFloat(0.25f, Source::Host);
    at(kRightLevel2).setFloat(0.5f, Source::Host);
    plugin().copyModule(0, 1);
    plugin().resetModule(0);
    EXPECT_EQ(at(kGain).getFloat(), 1.0f);
    EXPECT_EQ(at(kGainParameterCount + kRightLevel2).getFloat(), 0.5f);

    // After the copy and the reset, module 1 holds 0.25 and module 0 its default of 1.0. The swap
    // moves the modules themselves: B comes first and takes index 0.
    plugin().swapModules(0, 1);
    EXPECT_EQ(at(kGain).getFloat(), 0.25f);
    EXPECT_EQ(module()->getName(), "B");
    EXPECT_EQ(module()->getIndex(), 0);
}

TEST_F(TwoModulesTest, AControllerDrivesItsParameterInEveryModule) {
    // The mapping names the first module's parameter, yet the second module follows too;
    // kLeftLevel2 was not mapped and stays at 1.
    plugin().mapController(7, &at(kRightLevel2));
    plugin().processController(7, 0.25f, 0);
    EXPECT_EQ(at(kRightLevel2).getFloat(), 0.25f);
    EXPECT_EQ(at(kGainParameterCount + kRightLevel2).getFloat(), 0.25f);
    EXPECT_EQ(at(kGainParameterCount + kLeftLevel2).getFloat(), 1.0f);
}

}  // namespace
}  // namespace velk::test
