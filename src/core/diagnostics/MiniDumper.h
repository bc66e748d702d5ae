#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct _EXCEPTION_POINTERS;

namespace velk {

class File;

/// Where crash reports go.
struct CrashServer {
    std::string host;    ///< The name or dotted address to connect to.
    std::string domain;  ///< For the request's Host header.
    std::uint16_t port = 80;
    std::chrono::milliseconds timeLimit{10'000};  ///< For the whole exchange.

    /// From the preferences "CrashReportHost" and "CrashReportDomain", the user's before the machine's.
    /// Neither has a default.
    [[nodiscard]] static CrashServer fromPreferences();
    /// Nothing is contacted without both names.
    [[nodiscard]] bool isSet() const { return !host.empty() && !domain.empty(); }
};

/// While it lives, an exception that nothing handles leaves a minidump, which the user may later send to the maker.
class MiniDumper {
public:
    /// Installs the process's unhandled-exception filter.
    MiniDumper();
    /// Puts the previous filter back.
    ~MiniDumper();
    MiniDumper(const MiniDumper&) = delete;
    MiniDumper& operator=(const MiniDumper&) = delete;

    /// Beside the log. Creates the folder when it is missing.
    [[nodiscard]] static File getDumpFile();

    /// Whether there is a server to send to, a dump newer than the last one sent, and the user has not opted out.
    [[nodiscard]] bool shouldSendDump(const CrashServer& server = CrashServer::fromPreferences()) const;
    /// Posts the dump and blocks until the exchange ends. True when the server acknowledged it. With either of the
    /// server's names unset, nothing is contacted. [editor thread]
    bool sendDump(const CrashServer& server = CrashServer::fromPreferences());

    /// Writes the dump. Answers "execute handler" when it did, else "continue search". [the crashing thread]
    static long __stdcall exceptionFilter(_EXCEPTION_POINTERS* exception);

private:
    using Filter = long(__stdcall*)(_EXCEPTION_POINTERS*);
    Filter previousFilter_;
};

}  // namespace velk
