/*
 * Follows a crash from the exception filter, which writes a dump and logs it, to the offer and the
 * upload of that dump. One test crashes a real child process; the others call the filter or the
 * sender directly, with a LoopbackServer in place of the crash host. The dump file links the two
 * halves: shouldSendDump() offers it while it awaits sending, an acknowledged sendDump() ends the
 * offer, and a failed one leaves it standing.
 */
#include "core/diagnostics/MiniDumper.h"

#include "core/System.h"
#include "core/diagnostics/LoopbackServer.h"
#include "storage/File.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/MissionTest.h"

#include <gmock/gmock.h>
#include <windows.h>

namespace velk {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr std::string_view kDumpPath = "LocalData/Quorl/Corvane Equalizer.dmp";

// GoogleTest passes over names that begin with DISABLED_ unless told otherwise, so this crash
// happens in the child process that the next test starts.
TEST(CrashingChild, DISABLED_WritesThroughANullPointer) {
    Mission::setPluginInfo(std::make_unique<test::TestPluginInfo>());
    Mission::getInstance().start();
    // The next test puts a false DBGHELP.DLL into this folder. As the current directory, it would
    // be found by a search for the library that includes that directory.
    Folder(test::Sandbox::getCurrent().getPath("Presets")).makeCurrent();
    // The address 4 lies in the lowest page, which is never mapped, so the write raises an access
    // violation. The pointer is volatile so that the compiler cannot foresee its value and drop
    // the write.
    int* volatile nowhere = reinterpret_cast<int*>(sizeof(int));
    *nowhere = 1;
}

TEST(Crash, LeavesADumpAndSaysSoInTheLog) {
    const test::Installation installation;
    installation.write("Presets/DBGHELP.DLL", "not to be loaded");

    const auto exitCode = test::runInChild("CrashingChild.DISABLED_WritesThroughANullPointer");

    EXPECT_THAT(exitCode, testing::Optional(testing::Ne(0u)));
    const std::string dump = installation.getPath(kDumpPath);
    // A minidump file begins with these four letters.
    EXPECT_EQ(test::readFile(dump).substr(0, 4), "MDMP");
    EXPECT_THAT(installation.readLog(), HasSubstr("| minidumper caught exception Access violation, creating dump\n"));
    EXPECT_THAT(installation.readLog(), HasSubstr("|   saved dump file to '" + dump + "'\n"));
}

class CrashReport : public test::MissionTest {
protected:
    CrashServer addressOf(const test::LoopbackServer& target, std::chrono::milliseconds limit = 60s) const {
        // The host is what the sender connects to, while the domain appears in the Host header of
        // the request.
        return {.host = "127.0.0.1", .domain = "crashes.example", .port = target.getPort(), .timeLimit = limit};
    }

    MiniDumper& dumper = *Mission::getMiniDumper();
    test::LoopbackServer server;
};

TEST_F(CrashReport, ADumpThatCannotBeCreatedLeavesTheCrashToTheHost) {
    // Writing a file below the dump's path turns that path into a folder, so no dump file can be
    // created there.
    installation.write(std::string(kDumpPath) + "/a folder is in the way", "");
    EXCEPTION_RECORD record{.ExceptionCode = 0x12345};
    CONTEXT context{};
    EXCEPTION_POINTERS exception{&record, &context};

    // When no dump was written, the filter passes the exception on to the next handler; after a
    // successful dump it answers EXCEPTION_EXECUTE_HANDLER.
    EXPECT_EQ(MiniDumper::exceptionFilter(&exception), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_THAT(installation.readLog(), HasSubstr("caught exception Unknown exception,"));
    EXPECT_THAT(installation.readLog(), HasSubstr("  failed to create dump file '"));
}

// The exception is made up, because under Wine a real overflow hangs the process.
TEST_F(CrashReport, AStackOverflowIsDumpedToo) {
    EXCEPTION_RECORD record{.ExceptionCode = EXCEPTION_STACK_OVERFLOW};
    CONTEXT context{};
    // Gives the dump the real registers of this thread in place of an empty context.
    RtlCaptureContext(&context);
    EXCEPTION_POINTERS exception{&record, &context};

    EXPECT_EQ(MiniDumper::exceptionFilter(&exception), EXCEPTION_EXECUTE_HANDLER);

    EXPECT_THAT(installation.readLog(), HasSubstr("caught exception Stack overflow,"));
    EXPECT_EQ(test::readFile(installation.getPath(kDumpPath)).substr(0, 4), "MDMP");
}

TEST_F(CrashReport, ThePreviousFilterComesBackUnlessANewerOneTookOver) {
    const LPTOP_LEVEL_EXCEPTION_FILTER hosts = [](EXCEPTION_POINTERS*) WINAPI { return 0L; };
    // SetUnhandledExceptionFilter() returns the filter it replaces. The checks below use this to
    // see which one was installed, and put the original back in the same call.
    const auto original = SetUnhandledExceptionFilter(hosts);
    std::make_unique<MiniDumper>().reset();
    EXPECT_EQ(SetUnhandledExceptionFilter(original), hosts);

    auto older = std::make_unique<MiniDumper>();
    // Now the host's filter is newer than the dumper's. If the destructor simply restored what it
    // had found, it would throw this one out.
    SetUnhandledExceptionFilter(hosts);
    older.reset();
    EXPECT_EQ(SetUnhandledExceptionFilter(original), hosts);
}

TEST_F(CrashReport, ArrivesByteForByteAndIsOfferedOnce) {
    // Far more than a socket's buffers hold, so that it cannot go out in one piece.
    std::string dump, body;
    for (int i = 0; i < 1'000'000; ++i) {
        // The length is given because the first byte is zero and would end a C string. Each byte
        // travels as two lower-case hexadecimal digits, so 4,000,000 bytes make the Content-Length
        // of 8,000,000.
        dump.append("\x00\x1f\xa0\xff", 4);
        body.append("001fa0ff");
    }
    const CrashServer address = addressOf(server);
    EXPECT_FALSE(dumper.shouldSendDump(address));
    installation.write(kDumpPath, dump);
    EXPECT_TRUE(dumper.shouldSendDump(address));

    // Must come before sendDump(), which blocks this thread until the reply is there.
    auto served = server.serve("HTTP/1.1 200 OK\r\n\r\ndump received");
    EXPECT_TRUE(dumper.sendDump(address));

    const std::string request = served.get();
    const std::string head = "POST /cgi-bin/crashdump.cgi? HTTP/1.1\r\n"
                             "Host: crashes.example\r\n"
                             "User-Agent: Corvane Equalizer/1.0.2\r\n"
                             "Content-Type: application/crash-dump\r\n"
                             "Content-Length: 8000000\r\n\r\n";
    EXPECT_EQ(request.substr(0, head.size()), head);
    // Compared inside EXPECT_TRUE, so that a failure does not print millions of characters.
    EXPECT_TRUE(request == head + body);
    EXPECT_FALSE(dumper.shouldSendDump(address));
}

TEST_F(CrashReport, IsNotOfferedToAUserWhoOptedOut) {
    installation.write(kDumpPath, "dump");
    Mission::getUserPreferences().setBool("SendCrashDump", false);
    EXPECT_FALSE(dumper.shouldSendDump(addressOf(server)));
}

TEST_F(CrashReport, FailsWithoutAnAcknowledgementInTheFirstKilobyte) {
    installation.write(kDumpPath, "dump");
    // The first reply lacks the acknowledgement. In the second it begins at byte 1020, so just
    // "dump" lies within the first 1024 bytes.
    for (const std::string& reply : {std::string("HTTP/1.1 200 OK"), std::string(1020, ' ') + "dump received"}) {
        // Its destructor waits for the server's task, so the tasks of two rounds never compete for
        // a caller.
        const auto served = server.serve(reply);
        EXPECT_FALSE(dumper.sendDump(addressOf(server)));
    }
    EXPECT_TRUE(dumper.shouldSendDump(addressOf(server)));
}

TEST_F(CrashReport, GivesUpOnAServerThatIsSilentOrGone) {
    // The first dump is sent whole and awaits a reply; the second blocks while it is being sent.
    for (const std::size_t size : {10u, 16'000'000u}) {
        const test::LoopbackServer silent;
        installation.write(kDumpPath, std::string(size, 'x'));
        const double start = System::getTime();
        EXPECT_FALSE(dumper.sendDump(addressOf(silent, 300ms)));
        // Leaves a slow machine ample time beyond the limit of 300 ms, yet stays below the 60 s
        // that addressOf() sets by default.
        EXPECT_LT(System::getTime() - start, 30.0);
    }
    // The temporary server is gone at the end of this statement, so nobody listens on the port any
    // more.
    const CrashServer gone = addressOf(test::LoopbackServer());
    EXPECT_FALSE(dumper.sendDump(gone));
    EXPECT_TRUE(dumper.shouldSendDump(gone));
}

TEST_F(CrashReport, IsNeitherOfferedNorSentUntilBothNamesAreSet) {
    installation.write(kDumpPath, "dump");
    EXPECT_EQ(CrashServer::fromPreferences().host, "");
    EXPECT_FALSE(dumper.shouldSendDump());

    installation.openPreferences(Preferences::Root::Machine).setString("CrashReportHost", "127.0.0.1");
    CrashServer halfSet = CrashServer::fromPreferences();
    EXPECT_EQ(halfSet.host, "127.0.0.1");
    EXPECT_EQ(halfSet.timeLimit, 10s);
    // Points to the test's own server, so that a connection made in spite of the missing domain
    // would show up in hasCaller().
    halfSet.port = server.getPort();

    EXPECT_FALSE(dumper.shouldSendDump(halfSet));
    EXPECT_FALSE(dumper.sendDump(halfSet));
    EXPECT_FALSE(server.hasCaller());

    // The domain comes from the user's preferences and the host from the machine's; together they
    // complete the address that shouldSendDump() reads when called without one.
    Mission::getUserPreferences().setString("CrashReportDomain", "crashes.example");
    EXPECT_TRUE(dumper.shouldSendDump());
}

}  // namespace
}  // namespace velk
