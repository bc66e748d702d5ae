/*
 * Checks from literals how a version's text is parsed, printed, packed into a number and compared.
 */
#include "storage/Version.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(Version, IsReadLenientlyAndPrintedWithoutTrailingZeros) {
    // Up to four components count: "1.2.3.4.5" loses its fifth. 256 comes out as 0, and the space
    // before " 1.2" puts a 1 in front.
    const std::pair<const char*, const char*> cases[] = {
        {"0.7.0", "0.7"}, {"", "0.0"},        {"1", "1.0"},      {"1.12", "1.12"},         {"2.0.0.5", "2.0.0.5"},
        {"256.1", "0.1"}, {"1,2-3", "1.2.3"}, {" 1.2", "1.1.2"}, {"1.2.3.4.5", "1.2.3.4"},
    };
    for (const auto& [text, printed] : cases) EXPECT_EQ(Version(text).toString(), printed) << text;
    // One byte for each component, the first in the highest.
    EXPECT_EQ(Version("1.2.3.4").toNumber(), 0x01020304U);
}

TEST(Version, IsOrderedComponentByComponent) {
    EXPECT_TRUE(Version("0.5") < Version("0.6"));
    EXPECT_TRUE(Version("0.6") > Version("0.5"));
    EXPECT_FALSE(Version("0.6") < Version("0.6"));
    EXPECT_FALSE(Version("0.5.1") < Version("0.6"));

    EXPECT_FALSE(Version("1.5") <= Version("2.0"));
    EXPECT_FALSE(Version("1.5") >= Version("2.0"));
    EXPECT_TRUE(Version("2.0").atLeast(Version("1.5"), 1));
    EXPECT_FALSE(Version("2.0").atLeast(Version("1.5"), 9));
    EXPECT_TRUE(Version("0.0").atLeast(Version("1.5"), -1));
}

}  // namespace
}  // namespace velk
