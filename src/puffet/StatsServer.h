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

    // A form-encoded POST to `path` under the address. Failures are dropped; so is the reply
    // unless `onReply` takes it.
    static void post(const std::string& path, const platform::HttpClient::Fields& fields,
                     platform::HttpClient::ReplyHandler onReply = {});

    // Moves the requests on (waitMs as HttpClient::poll).
    static void poll(int waitMs = 0);
    // Requests started and not yet ended.
    static size_t pending();

private:
    static inline std::string _address;
    static inline std::shared_ptr<platform::HttpClient> _client;
};

} // namespace puffet
