/*
 * Runs one TCP exchange against a single deadline, fixed when the object is constructed. The
 * constructor starts Windows Sockets, resolves the name and connects; send() and receive() then
 * work on a non-blocking socket and wait in waitUntilReady(), which grants only the time that is
 * left. A failure while connecting or sending leaves connected_ false, which turns later calls
 * into no-ops, so a caller can chain sends and look at the outcome once.
 */
#include "core/diagnostics/SocketConnection.h"

#include "core/System.h"
#include "core/Text.h"

#include <algorithm>
#include <array>
#include <utility>
#include <ws2tcpip.h>

namespace velk {
namespace {

constexpr WORD kSocketsVersion = MAKEWORD(2, 2);
constexpr std::size_t kMaxSendLength = 64 * 1024;

bool wouldHaveBlocked() {
    return WSAGetLastError() == WSAEWOULDBLOCK;
}

}  // namespace

SocketConnection::SocketConnection(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeLimit)
    : deadline_(System::getTime() + std::chrono::duration<double>(timeLimit).count()), socket_(INVALID_SOCKET) {
    WSADATA sockets;
    started_ = WSAStartup(kSocketsVersion, &sockets) == 0;
    // A successful start needs its WSACleanup() even when the version is refused, so started_ is
    // set before this test.
    if (!started_ || sockets.wVersion != kSocketsVersion) return;
    if (const auto address = resolve(host)) connected_ = connectTo(*address, port);
}

SocketConnection::~SocketConnection() {
    // The socket has to go first, since its calls fail after WSACleanup().
    close();
    if (started_) WSACleanup();
}

std::optional<std::uint32_t> SocketConnection::resolve(const std::string& host) {
    const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    // An empty name would mean this machine.
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &wanted, &found) != 0) return {};
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

bool SocketConnection::connectTo(std::uint32_t address, std::uint16_t port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long nonBlocking = 1;
    if (socket_ == INVALID_SOCKET || ioctlsocket(socket_, FIONBIO, &nonBlocking) != 0) return false;

    sockaddr_in peer{.sin_family = AF_INET, .sin_port = htons(port)};
    peer.sin_addr.s_addr = address;
    // A non-blocking connect normally reports that it would block; the socket turns writable once
    // the connection stands.
    return ::connect(socket_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0 ||
           (wouldHaveBlocked() && waitUntilReady(Direction::Out));
}

bool SocketConnection::waitUntilReady(Direction direction) const {
    const double seconds = deadline_ - System::getTime();
    if (seconds <= 0.0) return false;
    const auto whole = static_cast<long>(seconds);
    // With 2.25 seconds left this is 2 seconds and 250000 microseconds.
    timeval limit{whole, static_cast<long>((seconds - whole) * 1e6)};

    fd_set ready{.fd_count = 1, .fd_array = {socket_}};
    if (direction == Direction::In) return select(0, &ready, nullptr, nullptr, &limit) > 0;
    // Windows reports a failed connect in the exception set, so waiting for writability alone
    // would sit out the whole time limit.
    fd_set failed = ready;
    return select(0, nullptr, &ready, &failed, &limit) > 0 && failed.fd_count == 0;
}

SocketConnection& SocketConnection::send(std::string_view bytes) {
    while (connected_ && !bytes.empty()) {
        connected_ = waitUntilReady(Direction::Out);
        if (!connected_) break;
        // The system may take fewer bytes than offered; the rest goes round again.
        const int sent = ::send(socket_, bytes.data(), static_cast<int>(std::min(bytes.size(), kMaxSendLength)), 0);
        if (sent == SOCKET_ERROR)
            connected_ = wouldHaveBlocked();
        else
            bytes.remove_prefix(sent);
    }
    return *this;
}

SocketConnection& SocketConnection::send(std::int64_t number) {
    return send(toText(number));
}

std::string SocketConnection::receive() {
    // The extra element stays zero and ends the text even when the reply is full.
    std::array<char, kMaxReplyLength + 1> reply{};
    std::size_t length = 0;
    while (connected_ && length < kMaxReplyLength && waitUntilReady(Direction::In)) {
        const int received = recv(socket_, &reply[length], static_cast<int>(kMaxReplyLength - length), 0);
        if (received == 0) break;
        if (received != SOCKET_ERROR)
            length += received;
        else if (!wouldHaveBlocked())
            return {};
    }
    return reply.data();
}

bool SocketConnection::close() {
    if (socket_ == INVALID_SOCKET) return false;
    std::array<char, kMaxReplyLength> discarded;
    // Announces the end of sending, then waits for the peer's answer or close. Clearing connected_
    // first makes later sends do nothing.
    const bool drained = std::exchange(connected_, false) && shutdown(socket_, SD_SEND) == 0 &&
                         waitUntilReady(Direction::In) &&
                         recv(socket_, discarded.data(), discarded.size(), 0) != SOCKET_ERROR;
    return closesocket(std::exchange(socket_, INVALID_SOCKET)) == 0 && drained;
}

}  // namespace velk
