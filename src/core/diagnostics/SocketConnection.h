#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velk {

/// A blocking TCP client (IPv4) for one exchange. All its operations together wait no longer than the time limit;
/// only the system's look-up of a host name cannot be cut short.
class SocketConnection {
public:
    static constexpr std::size_t kMaxReplyLength = 1024;

    /// The outcome is what isConnected() answers.
    SocketConnection(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeLimit);
    ~SocketConnection();
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;

    /// Turns false when a send fails.
    [[nodiscard]] bool isConnected() const { return connected_; }

    SocketConnection& send(std::string_view bytes);
    /// As decimal text.
    SocketConnection& send(std::int64_t number);
    /// What arrives until the peer closes, the reply is full or time runs out, up to a zero byte. Empty on an error.
    [[nodiscard]] std::string receive();
    /// Always releases the socket. True when the connection ended in good order.
    bool close();

private:
    enum class Direction { In, Out };

    /// In network byte order.
    [[nodiscard]] static std::optional<std::uint32_t> resolve(const std::string& host);
    [[nodiscard]] bool connectTo(std::uint32_t address, std::uint16_t port);
    /// False when time ran out, or connecting failed.
    [[nodiscard]] bool waitUntilReady(Direction direction) const;

    const double deadline_;  ///< Seconds of System::getTime().
    bool started_ = false;   ///< Whether Windows Sockets must be cleaned up.
    bool connected_ = false;
    std::uintptr_t socket_;
};

}  // namespace velk
