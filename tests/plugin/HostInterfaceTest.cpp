/*
 * Checks how the host's product text is turned into an id and a readable name, and which sample
 * rates are passed on to the plug-in.
 */
#include "plugin/HostInterface.h"

#include "support/PluginTest.h"
#include "support/Recorder.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

using HostInterfaceTest = PluginTest;

TEST_F(HostInterfaceTest, KnowsAHostByAnyOfItsPatternsAndAsksOnce) {
    const struct {
        const char* product;
        HostId id;
        const char* name;
    } cases[] = {
        {"Two 2.0", HostId::Cubase, "Two"},     {"The Other One", HostId::Live, "Five"},
        {"Fifth of Two", HostId::Live, "Five"}, {"two", HostId::Unknown, "your host (two)"},
        {"", HostId::Unknown, "your host ()"},
    };
    for (const auto& [product, id, name] : cases) {
        SCOPED_TRACE(product);
        startPlugin("");
        // Patterns match as parts of the text, and the host added first wins: Fifth of Two fits
        // both and is taken as Five.
        host->addHostName(HostId::Live, "Five", "Fifth|Other");
        host->addHostName(HostId::Cubase, "Two");
        // Cubase already has its pattern, so this second one has no effect and the product two
        // stays unknown.
        host->addHostName(HostId::Cubase, "two");
        host->productString = product;
        EXPECT_EQ(host->getHostName(), name);
        // The answer to the first question is kept, so the new text changes nothing.
        host->productString = "Two";
        EXPECT_EQ(host->getHostId(), id);
    }
}

TEST_F(HostInterfaceTest, BroadcastsUsableSampleRatesOnly) {
    startPlugin("");
    Recorder recorder(*host);
    host->setSampleRate(0);
    host->setSampleRate(48000);
    EXPECT_THAT(recorder.getData(SystemCode::SampleRateChanged), testing::ElementsAre(48000));
    EXPECT_EQ(plugin().getSampleRate(), 48000);
}

}  // namespace
}  // namespace velk::test
