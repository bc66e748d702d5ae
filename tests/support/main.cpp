// Besides GoogleTest's own options, --file=core/TextTest.cpp runs the tests of that file of tests/.
// A suite whose name ends in "Slow" is left out under the emulator, where float code takes 35 times as long.
#include "support/ChildProcess.h"
#include "support/CrashReport.h"
#include "support/Dialogs.h"
#include "support/Sandbox.h"

#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <string>
#include <string_view>

namespace {

std::string filterForFile(std::string_view file) {
    const std::string ending = "tests/" + std::string(file);
    const testing::UnitTest& program = *testing::UnitTest::GetInstance();
    std::string filter;
    for (int i = 0; i < program.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *program.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& test = *suite.GetTestInfo(j);
            if (std::string_view(test.file()).ends_with(ending))
                filter += std::string(suite.name()) + '.' + test.name() + ':';
        }
    }
    return filter;
}

}  // namespace

int main(int argc, char** argv) {
    velk::test::signalStarted();
    // A program that is killed or dies at once still shows how far it came.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    testing::InitGoogleMock(&argc, argv);

    constexpr std::string_view kFileOption = "--file=";
    std::string filter = GTEST_FLAG_GET(filter);
    if (argc > 1 && std::string_view(argv[1]).starts_with(kFileOption)) {
        filter = filterForFile(argv[1] + kFileOption.size());
        if (filter.empty()) {
            std::printf("no test is defined in %s\n", argv[1]);
            return EXIT_FAILURE;
        }
    }
    if (std::getenv("CORVANE_EMULATED")) {
        filter += filter.find('-') == std::string::npos ? '-' : ':';
        filter += "*Slow.*:*Slow/*";
    }
    GTEST_FLAG_SET(filter, filter);

    velk::test::reportCrashes();
    const velk::test::Sandbox sandbox;
    const velk::test::Dialogs dialogs;
    return RUN_ALL_TESTS();
}
