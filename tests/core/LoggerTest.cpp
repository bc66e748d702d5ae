/*
 * Runs real loggers against a log file in a temporary installation and compares what they wrote,
 * line by line. The fixture supplies the product information that names the file and the banners,
 * then reads the log back and strips the time prefix. Loggers at Info also write start and stop
 * banners, while those at Error leave them out, so the expected lists differ accordingly. Many
 * tests read the file while the logger is still alive, which shows that lines are not held back
 * until it closes.
 */
#include "core/Logger.h"

#include "support/Files.h"
#include "support/MissionTest.h"

#include <gmock/gmock.h>
#include <sstream>
#include <thread>

namespace velk {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

class Logging : public testing::Test {
protected:
    Logging() { Mission::setPluginInfo(std::make_unique<test::TestPluginInfo>()); }

    /// Without their prefixes.
    std::vector<std::string> readMessages() const { return splitMessages(installation.readLog()); }

    // Splits a log into messages and checks each prefix on the way. The prefix is 15 characters
    // long, and a shorter line makes the second substr throw, which fails the test. The pattern
    // fixes the hours at 00, so it suits only loggers that have run for less than an hour.
    static std::vector<std::string> splitMessages(const std::string& text) {
        constexpr std::string_view kPrefix = "00:00:00:000 | ";
        std::vector<std::string> messages;
        std::istringstream log(text);
        for (std::string line; std::getline(log, line);) {
            EXPECT_THAT(line.substr(0, kPrefix.size()), testing::MatchesRegex(R"(00:\d\d:\d\d:\d\d\d \| )"));
            messages.push_back(line.substr(kPrefix.size()));
        }
        return messages;
    }

    test::Installation installation;
};

TEST_F(Logging, EachStartEmptiesTheFileAndBannersEncloseIt) {
    // The temporary logger dies at the end of this statement, so its file is closed before the
    // next logger opens and empties it.
    std::make_unique<Logger>(LogLevel::Info)->print(LogLevel::Info, "from the run before");
    std::make_unique<Logger>(LogLevel::Info).reset();

    EXPECT_THAT(readMessages(),
                ElementsAre(testing::MatchesRegex(
                                R"(---- Corvane Equalizer logger started @ \d\d:\d\d:\d\d \w\w\w \d\d? \d+ --------)"),
                            StartsWith("---- Corvane Equalizer logger stopped @ ")));
}

TEST_F(Logging, AProcessThatFindsTheLogHeldWritesItsOwnBesideIt) {
    // Two loggers of one process open the file as two processes would.
    auto first = std::make_unique<Logger>(LogLevel::Info);
    first->print(LogLevel::Info, "first, before");
    {
        Logger second(LogLevel::Info);
        second.print(LogLevel::Info, "second");
        first->print(LogLevel::Info, "first, after");
    }
    const auto started = StartsWith("---- Corvane Equalizer logger started @ ");
    EXPECT_THAT(readMessages(), ElementsAre(started, "first, before", "first, after"));
    const std::string own = installation.getPath("LocalData/Quorl/Corvane Equalizer (2).log");
    EXPECT_THAT(splitMessages(test::readFile(own)),
                ElementsAre(started, "second", StartsWith("---- Corvane Equalizer logger stopped @ ")));

    // Once the first logger lets go, the next one gets the main file again and empties it, leaving
    // just its own start banner.
    first.reset();
    Logger next(LogLevel::Info);
    EXPECT_THAT(readMessages(), ElementsAre(started));
}

TEST_F(Logging, LinesFromTheThresholdUpReachTheFileAtOnce) {
    Logger logger(LogLevel::Error);
    logger.print(LogLevel::Info, "dropped");
    logger.print(LogLevel::Error, "%d kept", 1);
    // Lowering the threshold takes effect on the open logger; without it the Verbose error below
    // would be dropped like the Info line above.
    logger.setLevel(LogLevel::Verbose);
    logger.printError(LogLevel::Verbose, GeneralError("y", "x"));

    EXPECT_THAT(readMessages(), ElementsAre("1 kept", "!! x [EGEN] at y"));
}

TEST_F(Logging, OutsideTextIsNoFormatAndIsCutToTheBuffer) {
    Logger logger(LogLevel::Error);
    // Passed to print, this text would be read as conversions that have no arguments. printString
    // writes it unchanged.
    logger.printString(LogLevel::Error, "100%s%n");
    // Both ways of printing keep 65,535 characters of the message, one short of 64 KiB, and the
    // prefix does not count towards that.
    logger.printString(LogLevel::Error, std::string(70'000, 'x'));
    logger.print(LogLevel::Error, "%s!", std::string(70'000, 'y').c_str());

    EXPECT_THAT(readMessages(), ElementsAre("100%s%n", std::string(65'535, 'x'), std::string(65'535, 'y')));
}

TEST_F(Logging, AnOverlongFormatIsDropped) {
    Logger logger(LogLevel::Error);
    // With its "%d" this format has 511 characters and is the longest that passes. The next has
    // 512 and is dropped whole, not shortened.
    logger.print(LogLevel::Error, (std::string(509, '.') + "%d").c_str(), 1);
    logger.print(LogLevel::Error, (std::string(510, '.') + "%d").c_str(), 2);

    EXPECT_THAT(readMessages(), ElementsAre(EndsWith(".1")));
}

TEST_F(Logging, AValueIsWrittenOnlyWhenItChanges) {
    Logger logger(LogLevel::Error);
    // Lies below the threshold and must not be remembered as the last value, or the first 1 at
    // Error would be taken for unchanged.
    logger.printChange(LogLevel::Info, "size", 1);
    for (const int value : {1, 1, 2, 2, 1}) logger.printChange(LogLevel::Error, "size", value);
    // The last value is kept per name: size also ended at 1, yet rate is still written.
    logger.printChange(LogLevel::Error, "rate", 1);

    EXPECT_THAT(readMessages(), ElementsAre("size is now 1", "size is now 2", "size is now 1", "rate is now 1"));
}

TEST_F(Logging, LinesOfSeveralThreadsStayWhole) {
    Logger logger(LogLevel::Error);
    {
        // The threads join when this scope closes, so all 4 * 200 = 800 lines are written before
        // the log is read.
        std::vector<std::jthread> threads;
        for (const char letter : {'a', 'b', 'c', 'd'})
            threads.emplace_back([&logger, letter] {
                for (int i = 0; i < 200; ++i) logger.printString(LogLevel::Error, std::string(300, letter));
            });
    }
    const auto messages = readMessages();
    ASSERT_EQ(messages.size(), 800u);
    for (const std::string& message : messages) ASSERT_EQ(message, std::string(300, message.at(0)));
}

TEST_F(Logging, ThePrefixCountsHoursWithoutEnd) {
    EXPECT_STREQ(Logger::formatPrefix(3'723'004).data(), "01:02:03:004 | ");
    // 2000 hours are 7,200,000,000 ms, more than 32 bits can hold, hence the ull. The hours widen
    // past two digits instead of wrapping.
    EXPECT_STREQ(Logger::formatPrefix(2000ull * 3'600'000).data(), "2000:00:00:000 | ");
}

}  // namespace
}  // namespace velk
