/*
 * Holds at most one HTTP client, and its presence is the online state: open replaces it, close
 * drops it, and without it post and poll do nothing and pending gives 0.
 */
#include "puffet/StatsServer.h"

#include "platform/Runtime.h"

namespace puffet {

void StatsServer::open(const std::string& address, const platform::HttpLogin& login) {
    close();
    if (address.empty()) return;
    // post joins address and path with nothing between, so the base has to end in a slash.
    _address = address.ends_with('/') ? address : address + "/";
    _client = std::make_shared<platform::HttpClient>();
    _client->setLogin(platform::HttpClient::hostOf(address), login);
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        // The listener captures a plain pointer, since a shared one would keep the client alive
        // after close.
        platform::HttpClient* client = _client.get();
        // The guard drops this listener once the client is closed.
        runtime->addFrameListener(_client, [client] { client->poll(); });
    }
}

void StatsServer::close() {
    _client.reset();
    _address.clear();
}

void StatsServer::post(const std::string& path, const platform::HttpClient::Fields& fields,
                       platform::HttpClient::ReplyHandler onReply,
                       platform::HttpClient::FailureHandler onFailure) {
    if (_client) _client->post(_address + path, fields, std::move(onReply), std::move(onFailure));
}

void StatsServer::poll(int waitMs) {
    if (_client) _client->poll(waitMs);
}

size_t StatsServer::pending() {
    return _client ? _client->pending() : 0;
}

} // namespace puffet
