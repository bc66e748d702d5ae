/*
 * Catches exceptions that nothing in the process has handled, writes a minidump through
 * DBGHELP.DLL and can later post it to a crash server. On a crash, exceptionFilter() runs on the
 * crashing thread and passes the exception to report(), directly or through a new thread, and
 * saveDump() loads the library and writes the file. Sending is a separate path: shouldSendDump()
 * compares the file's time with the one kept in the user's preferences, and sendDump() posts the
 * file and records its time once the server has acknowledged it. The two paths meet in the file
 * that getDumpFile() names.
 */
#include "core/diagnostics/MiniDumper.h"

#include "core/Guarded.h"
#include "core/Logger.h"
#include "core/Mission.h"
#include "core/diagnostics/SocketConnection.h"
#include "plugin/PluginInfo.h"
#include "storage/File.h"

#include <utility>
#include <windows.h>

#include <dbghelp.h>

namespace velk {
namespace {

constexpr std::string_view kSendCrashDumpKey = "SendCrashDump";
// Holds the modification time of the last dump that the server acknowledged, not the time of
// sending.
constexpr std::string_view kLastCrashDumpKey = "LastCrashDump";

constexpr std::pair<DWORD, const char*> kExceptionNames[] = {
    {EXCEPTION_DATATYPE_MISALIGNMENT, "Datatype misalignment"},
    {EXCEPTION_BREAKPOINT, "Breakpoint"},
    {EXCEPTION_SINGLE_STEP, "Single-step trap"},
    {EXCEPTION_ACCESS_VIOLATION, "Access violation"},
    {EXCEPTION_IN_PAGE_ERROR, "Page error"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "Illegal instruction"},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION, "Non-continuable exception"},
    {EXCEPTION_INVALID_DISPOSITION, "Invalid disposition"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "Array bounds exceeded"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, "FP denormal operand"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "FP divide by zero"},
    {EXCEPTION_FLT_INEXACT_RESULT, "FP inexact result"},
    {EXCEPTION_FLT_INVALID_OPERATION, "FP invalid operation"},
    {EXCEPTION_FLT_OVERFLOW, "FP overflow"},
    {EXCEPTION_FLT_STACK_CHECK, "FP stack over/underflow"},
    {EXCEPTION_FLT_UNDERFLOW, "FP underflow"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "INT divide by zero"},
    {EXCEPTION_INT_OVERFLOW, "INT overflow"},
    {EXCEPTION_PRIV_INSTRUCTION, "Priviledged instruction"},
    {EXCEPTION_STACK_OVERFLOW, "Stack overflow"},
};

// A linear search will do for a table read once per crash. Codes outside it, such as those of C++
// exceptions, get the general name.
const char* getExceptionName(DWORD code) {
    for (const auto& [known, name] : kExceptionNames)
        if (known == code) return name;
    return "Unknown exception";
}

/// By full path only: a search would include the current directory, which loading a preset changes.
HMODULE loadDebugHelpFrom(const Folder& folder) {
    if (folder.isRelative()) return nullptr;
    const std::wstring path = toWide(folder.join(File("DBGHELP.DLL")).getPath());
    // The altered search path makes Windows look for the library's own dependencies in the
    // library's folder. It is defined for absolute paths only, hence the test above.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// Tries the folder of the process's executable first, so a copy placed there wins over the
// system's. Both calls fill the same buffer and return the length written, which cuts the text to
// size.
HMODULE loadDebugHelp() {
    constexpr DWORD kLongestPath = 32'767;
    std::wstring path(kLongestPath + 1, L'\0');
    const File host(toUtf8({path.data(), GetModuleFileNameW(nullptr, path.data(), kLongestPath)}));
    if (const HMODULE library = loadDebugHelpFrom(host.getFolder())) return library;
    return loadDebugHelpFrom(Folder(toUtf8({path.data(), GetSystemDirectoryW(path.data(), kLongestPath)})));
}

using WriteDump = decltype(&MiniDumpWriteDump);

WriteDump findDumpWriter() {
    const HMODULE library = loadDebugHelp();
    if (!library) {
        logLine(LogLevel::Info, "DBGHELP.DLL not found");
        return nullptr;
    }
    // The detour through void* keeps compilers from warning about a cast between unrelated
    // function types.
    void* const function = reinterpret_cast<void*>(GetProcAddress(library, "MiniDumpWriteDump"));
    if (!function) logLine(LogLevel::Info, "DBGHELP.DLL too old");
    return reinterpret_cast<WriteDump>(function);
}

// Takes its own copy because the dump function wants a pointer to a structure that is not const.
bool saveDump(MINIDUMP_EXCEPTION_INFORMATION crash) {
    // The writer is looked up before the file is touched: CREATE_ALWAYS empties an existing dump,
    // which should survive when there is no means to write a new one.
    const WriteDump writeDump = findDumpWriter();
    if (!writeDump) return false;

    const std::string path = MiniDumper::getDumpFile().getPath();
    const std::wstring widePath = toWide(path);
    const UniqueHandle file = adoptFileHandle(CreateFileW(widePath.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        logLine(LogLevel::Info, "  failed to create dump file '%s' (error %ld)", path.c_str(), GetLastError());
        return false;
    }

    if (!writeDump(GetCurrentProcess(), GetCurrentProcessId(), file.get(), MiniDumpNormal, &crash, nullptr, nullptr)) {
        logLine(LogLevel::Info, "  failed to save dump file to '%s' (error %ld)", path.c_str(), GetLastError());
        return false;
    }
    logLine(LogLevel::Info, "  saved dump file to '%s'", path.c_str());
    return true;
}

/// Answers whether the dump was written.
bool report(const MINIDUMP_EXCEPTION_INFORMATION& crash) {
    logLine(LogLevel::Info, "minidumper caught exception %s, creating dump",
            getExceptionName(crash.ExceptionPointers->ExceptionRecord->ExceptionCode));
    // Stays false unless saveDump() runs to its end, so a dump that was cut short does not count
    // as written.
    bool saved = false;
    runGuarded("creating the dump", [&] { saved = saveDump(crash); });
    return saved;
}

/// For a thread that has used up its stack: what is left is enough to start another thread, but not to write a dump.
bool reportFromNewThread(MINIDUMP_EXCEPTION_INFORMATION crash) {
    struct Entry {
        static DWORD WINAPI run(void* crash) { return report(*static_cast<MINIDUMP_EXCEPTION_INFORMATION*>(crash)); }
    };
    // The crashed thread may hold a lock that the new one needs. The process is ending either way.
    constexpr DWORD kTimeLimitMs = 120'000;
    // The new thread reads `crash` from this stack frame, which stays valid while this function
    // waits.
    const UniqueHandle thread(CreateThread(nullptr, 0, Entry::run, &crash, 0, nullptr));
    DWORD saved = FALSE;
    // The wait has to come before the exit code: a thread that is still running reports
    // STILL_ACTIVE, which is not zero and would pass for a saved dump.
    return thread && WaitForSingleObject(thread.get(), kTimeLimitMs) == WAIT_OBJECT_0 &&
           GetExitCodeThread(thread.get(), &saved) && saved;
}

std::string toHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    // Unsigned, since a negative char would give a negative quotient and index outside the digits.
    // Byte 175 gives 175 / 16 = 10 and 175 % 16 = 15, so "af".
    for (const unsigned char byte : bytes) {
        text += kDigits[byte / kDigits.size()];
        text += kDigits[byte % kDigits.size()];
    }
    return text;
}

/// Answers the server's reply.
std::string post(const CrashServer& server, std::string_view dump) {
    if (!server.isSet()) return {};
    const PluginInfo& product = Mission::getPluginInfo();
    // Encoded before the header goes out, because Content-Length counts the hex digits: a dump of
    // 1000 bytes announces 2000.
    const std::string body = toHex(dump);

    SocketConnection connection(server.host, server.port, server.timeLimit);
    // No step is checked here. After a failed connect or send the later sends do nothing, and
    // receive() answers an empty string.
    connection.send("POST /cgi-bin/crashdump.cgi? HTTP/1.1\r\n")
        .send("Host: " + server.domain + "\r\n")
        .send("User-Agent: " + product.getProductName() + '/' + product.getVersionString() + "\r\n")
        .send("Content-Type: application/crash-dump\r\n")
        .send("Content-Length: ")
        .send(std::ssize(body))
        .send("\r\n\r\n")
        .send(body);
    return connection.receive();
}

std::string getSetting(std::string_view name) {
    // The machine's value serves as the fallback, so it is looked up even when the user has one.
    return Mission::getUserPreferences().getStringOr(name, Mission::getMachinePreferences().getStringOr(name, ""));
}

}  // namespace

CrashServer CrashServer::fromPreferences() {
    // The port and the time limit keep their defaults, 80 and ten seconds.
    return {.host = getSetting("CrashReportHost"), .domain = getSetting("CrashReportDomain")};
}

MiniDumper::MiniDumper() : previousFilter_(SetUnhandledExceptionFilter(exceptionFilter)) {
    logLine(LogLevel::Info, "Minidumper: enabled");
}

MiniDumper::~MiniDumper() {
    // A filter that somebody installed after ours stays.
    const Filter current = SetUnhandledExceptionFilter(previousFilter_);
    // Windows can only tell the current filter by replacing it, so the previous one goes in first
    // and a foreign one is put back afterwards.
    if (current != exceptionFilter) SetUnhandledExceptionFilter(current);
}

long __stdcall MiniDumper::exceptionFilter(EXCEPTION_POINTERS* exception) {
    // The thread id is taken here, on the crashing thread, so the dump names the right one even if
    // another thread writes it. FALSE says that the pointers belong to this process's own address
    // space.
    const MINIDUMP_EXCEPTION_INFORMATION crash{GetCurrentThreadId(), exception, FALSE};
    const bool hasStack = exception->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW;
    const bool saved = hasStack ? report(crash) : reportFromNewThread(crash);
    // Executing the handler ends the process at once. Continuing the search leaves the exception
    // to the system's own handling, so a crash without a dump still reaches it.
    return saved ? EXCEPTION_EXECUTE_HANDLER : EXCEPTION_CONTINUE_SEARCH;
}

File MiniDumper::getDumpFile() {
    return Logger::getFolder().join(File(Mission::getPluginInfo().getProductName() + ".dmp"));
}

bool MiniDumper::shouldSendDump(const CrashServer& server) const {
    const Preferences& preferences = Mission::getUserPreferences();
    // A user who has never set the preference counts as willing.
    if (!server.isSet() || !preferences.getBool(kSendCrashDumpKey).value_or(true)) return false;

    // Unsigned, or from 2038 on a dump that was sent would be offered for ever.
    const auto lastSent = static_cast<std::uint32_t>(preferences.getInt(kLastCrashDumpKey).value_or(0));
    File file = getDumpFile();
    // Strictly newer, because an equal time means that this very dump has been acknowledged.
    // Opening it comes last and rules out a file that cannot be read.
    return file.getModificationTime() > lastSent && file.openRead();
}

bool MiniDumper::sendDump(const CrashServer& server) {
    bool acknowledged = false;
    runGuarded("sending the dump", [&] {
        const File file = getDumpFile();
        const std::optional<std::string> dump = file.readAll();
        if (!dump) return;

        const std::string reply = post(server, *dump);
        // The words may stand anywhere in the reply, headers included, but receive() keeps no more
        // than its first 1024 characters.
        acknowledged = reply.find("dump received") != std::string::npos;
        // Without an acknowledgement the recorded time stays, so the same dump is offered again.
        // The time is stored as an int: 2147483648 goes in as -2147483648, and the unsigned cast
        // in shouldSendDump() restores it.
        if (acknowledged)
            Mission::getUserPreferences().setInt(kLastCrashDumpKey, static_cast<int>(file.getModificationTime()));
        else
            logLine(LogLevel::Verbose, "failed to send dump: %s", reply.c_str());
    });
    return acknowledged;
}

}  // namespace velk
