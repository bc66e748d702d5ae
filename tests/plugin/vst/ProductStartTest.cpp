// What the gain product, loaded as a DLL, leaves in the host's process from its start to its unloading.

#include "host/Instance.h"
#include "host/PluginLibrary.h"
#include "plugin/GainTest.h"
#include "support/ChildProcess.h"
#include "support/NativeFault.h"

#include <gmock/gmock.h>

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
