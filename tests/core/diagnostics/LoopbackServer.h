/*
 * Plays the server's side of a TCP exchange on the loopback address, one caller for each serve().
 * The constructor listens, getPort() tells the client where to connect, and serve() works on a
 * background thread whose future yields the request. Before that, a caller can already connect,
 * because the system completes the connection and keeps it waiting.
 */
#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <string>
#include <winsock2.h>

namespace velk::test {

/// Listens on a free port of this machine. Until serve() is called it reads nothing and says nothing.
class LoopbackServer {
public:
    LoopbackServer() {
        WSADATA sockets;
        WSAStartup(MAKEWORD(2, 2), &sockets);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address_;
        bind(listener_, reinterpret_cast<sockaddr*>(&address_), size);
        listen(listener_, 1);
        // The port was 0 when bound, which lets the system choose a free one. This call writes the
        // choice into address_, where getPort() reads it.
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address_), &size);
    }

    ~LoopbackServer() {
        closesocket(listener_);
        WSACleanup();
    }

    [[nodiscard]] std::uint16_t getPort() const { return ntohs(address_.sin_port); }

    [[nodiscard]] bool hasCaller(long patienceSeconds = 0) const {
        // A listening socket counts as readable when a caller waits. The caller is not accepted
        // here and stays for serve().
        fd_set ready{.fd_count = 1, .fd_array = {listener_}};
        timeval limit{patienceSeconds, 0};
        return select(0, &ready, nullptr, nullptr, &limit) > 0;
    }

    /// Replies to the next caller at once, and answers all that the caller sends.
    [[nodiscard]] std::future<std::string> serve(std::string reply) const {
        // The task uses this object, so the server must outlive it. The future's destructor waits
        // for the task.
        return std::async(std::launch::async, [this, reply = std::move(reply)] {
            std::string request;
            if (!hasCaller(30)) return request;
            const SOCKET caller = accept(listener_, nullptr, nullptr);
            send(caller, reply.data(), static_cast<int>(reply.size()), 0);
            // Ends the reply but still receives; the loop below runs until the caller closes or
            // the connection fails.
            shutdown(caller, SD_SEND);
            std::array<char, 8192> bytes;
            for (int count; (count = recv(caller, bytes.data(), bytes.size(), 0)) > 0;)
                request.append(bytes.data(), count);
            closesocket(caller);
            return request;
        });
    }

private:
    SOCKET listener_;
    sockaddr_in address_{.sin_family = AF_INET};
};

}  // namespace velk::test
