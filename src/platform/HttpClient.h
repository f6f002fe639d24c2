#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A user name and password for one host; held in memory only, never logged.
struct HttpLogin {
    std::string user;
    std::string password;
};

struct HttpOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
};

// What a server answered: any status, error statuses included, with the body as received.
struct HttpReply {
    long status = 0;
    std::string body;
};

// HTTP(S) requests run by libcurl's multi interface, moved on by poll() from the main loop: no threads
// of ours, and every handler runs inside poll(). Certificates and host names are always verified;
// redirects are not followed.
class HttpClient {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using ReplyHandler = std::function<void(const HttpReply&)>;
    // A request that got no reply (no connection, time-out, TLS failure, bad address); the reason
    // names no credential.
    using FailureHandler = std::function<void(const std::string& reason)>;

    explicit HttpClient(HttpOptions options = {});
    // Drops every request under way; none of their handlers runs.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The login answered when `host` (a name, no scheme or port) asks for authentication. It is
    // offered only to that host, and over plain HTTP only when the host is this machine.
    void setLogin(const std::string& host, HttpLogin login);

    // A POST whose body is `fields` form-encoded.
    void post(const std::string& url, const Fields& fields, ReplyHandler onReply,
              FailureHandler onFailure = {});
    // A GET with `query` form-encoded onto the address.
    void get(const std::string& url, const Fields& query, ReplyHandler onReply,
             FailureHandler onFailure = {});

    // Moves every request on and runs the handlers of those that ended. With waitMs above 0 it first
    // waits up to that long for network activity; the game polls once per step without waiting.
    void poll(int waitMs = 0);

    // Requests started and not yet ended.
    size_t pending() const;

    // name=value pairs joined by '&', as HTML forms send them: letters, digits and "*-._" stay,
    // a space becomes '+', every other byte %XX.
    static std::string formEncode(const Fields& fields);

    // The host of an address, lower-cased, as setLogin takes it; empty when the address does not parse.
    static std::string hostOf(const std::string& url);

private:
    struct Request;

    void _start(const std::string& url, const std::string* postBody, ReplyHandler onReply,
                FailureHandler onFailure);
    const HttpLogin* _loginFor(const std::string& url) const;

    HttpOptions _options;
    std::map<std::string, HttpLogin> _logins;
    void* _multi; // CURLM, opaque here so that users need no curl headers
    std::vector<std::unique_ptr<Request>> _requests;
    std::vector<std::unique_ptr<Request>> _refused;
    std::shared_ptr<bool> _alive;
};

} // namespace platform
