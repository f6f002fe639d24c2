#pragma once

#include "platform/HttpClient.h"

#include <memory>
#include <string>

namespace puffet {

// The statistics server as the game reaches it: the base address the build configures, the login
// registered for its host, and the one HTTP client that carries the level records, the achievement
// records and the level sharing. Until it is opened with an address, nothing is sent.
class StatsServer {
public:
    // Start-up: requests go under `address` (scheme and host, "https://stats.example.org"), and
    // `login` answers when that host asks for authentication. An empty address sends nothing.
    // Requests still under way from before are dropped. The client is polled on every step of the
    // runtime current now; without one, the caller polls.
    static void open(const std::string& address, const platform::HttpLogin& login);
    // Drops every request under way and sends nothing more.
    static void close();

    // Whether an address is set, so that requests are sent at all.
    static bool online() { return _client != nullptr; }

    // A form-encoded POST to `path` under the address. The reply (any status) goes to `onReply` and a
    // request that got none to `onFailure`; without them both are dropped. Offline, neither runs.
    static void post(const std::string& path, const platform::HttpClient::Fields& fields,
                     platform::HttpClient::ReplyHandler onReply = {},
                     platform::HttpClient::FailureHandler onFailure = {});

    // Moves the requests on (waitMs as HttpClient::poll).
    static void poll(int waitMs = 0);
    // Requests started and not yet ended.
    static size_t pending();

private:
    static inline std::string _address;
    static inline std::shared_ptr<platform::HttpClient> _client;
};

} // namespace puffet
