// What the gain product, loaded as a DLL, leaves in the host's process from its start to its unloading.

#include "host/Instance.h"
#include "host/PluginLibrary.h"
#include "plugin/GainTest.h"
#include "support/ChildProcess.h"
#include "support/NativeFault.h"

#include <gmock/gmock.h>
#include <xmmintrin.h>

namespace velk::test {
namespace {

using testing::HasSubstr;

constexpr unsigned long kReachedTheNextHandler = 43;

std::string getProductPath() {
    return getProductFolder("gain") + "\\gain.dll";
}

class ProductStart : public testing::Test {
protected:
    ProductStart() { installGainProduct(installation); }

    Installation installation;
    Dialogs dialogs;
};

TEST_F(ProductStart, TellsTheModeOfProcessingOnceAndLeavesTheHostsMode) {
    const unsigned hostMode = _MM_MASK_MASK | _MM_ROUND_UP;
    const unsigned before = _mm_getcsr();
    _mm_setcsr(hostMode);
    unsigned after = 0;
    {
        const host::PluginLibrary library(getProductPath());
        host::Instance first(library);
        const host::Instance second(library);
        first.suspend();
        first.resume();
        after = _mm_getcsr();
    }
    _mm_setcsr(before);

    EXPECT_EQ(after & ~_MM_EXCEPT_MASK, hostMode);
    for (const char* line :
         {"SSE2 exceptions: disabled", "SSE2 flush to zero: enabled", "SSE2 denormals are zero: enabled"})
        EXPECT_EQ(installation.countLogLines(line), 1) << line;
}

TEST(UnloadedProduct, DISABLED_LeavesTheFaultToTheHost) {
    {
        const host::PluginLibrary library(getProductPath());
        const host::Instance instance(library);
    }
    exitAtAccessViolation(kReachedTheNextHandler);
    violateAccess();
}

// The product logs native exceptions on the thread that started it, until it is unloaded: a handler that stayed
// behind would be called in memory that is no longer there.
TEST_F(ProductStart, TakesItsHandlerOfNativeExceptionsAwayWhenUnloaded) {
    EXPECT_THAT(runInChild("UnloadedProduct.DISABLED_LeavesTheFaultToTheHost"),
                testing::Optional(kReachedTheNextHandler));
    EXPECT_THAT(installation.readLog(), HasSubstr("logger stopped")) << "the product started and stopped";
}

}  // namespace
}  // namespace velk::test
