/*
 * Runs HTTP transfers on libcurl's multi interface within the caller's thread. post() and get()
 * encode their fields and hand over to _start(), which sets up a Request and files it in
 * _requests, or in _refused when it cannot start. poll() moves the transfers on, takes the ended
 * and refused requests out of those lists, and only then runs their handlers, so a request refused
 * at once still reports from a later poll(). Logins are looked up while a request starts, so
 * setLogin() has to come before the request that needs it.
 */
#include "platform/HttpClient.h"

#include "platform/AsciiCase.h"

#include <SDL.h>
#include <algorithm>
#include <arpa/inet.h>
#include <curl/curl.h>

namespace platform {

namespace {

// Replies beyond this fail the request rather than being held in memory (shared levels are a few
// hundred KB). A reply nobody reads is dropped as it arrives, whatever its length.
constexpr size_t MAX_REPLY_BYTES = 4 * 1024 * 1024;

// The function-local static runs libcurl's global start-up once, on the first call, and remembers
// the result: after a failure each later client logs again without trying again.
void initCurlOnce() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "libcurl failed to start");
}

// An address of this machine: 127.0.0.0/8 or ::1, written as numbers.
bool isLoopbackAddress(std::string address) {
    // An IPv6 host comes out of an address in brackets, which inet_pton does not accept: "[::1]"
    // becomes "::1".
    if (address.size() > 2 && address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// Whether a request to `host` reaches this machine, judged by the address it connects to: a numeric
// address is that address, and libcurl resolves "localhost" to loopback itself, never asking a name
// server. Any other name may resolve anywhere ("127.attacker.invalid").
bool connectsToLoopback(const std::string& host) {
    // The comparison is exact, so `host` must be lower-cased already, as schemeAndHost() returns
    // it.
    return host == "localhost" || isLoopbackAddress(host);
}

// Scheme and host of an address, lower-cased; empty when it does not parse.
std::pair<std::string, std::string> schemeAndHost(const std::string& url) {
    std::pair<std::string, std::string> parts;
    CURLU* parsed = curl_url();
    // With no flags set, libcurl does not guess a scheme: "example.com/x" fails here and both
    // parts stay empty.
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            parts = {asciiLowerCase(scheme), asciiLowerCase(host)};
        // curl_url_get allocates these strings and the caller owns them. Both start null, so
        // freeing is harmless when the host was never fetched.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return parts;
}

} // namespace

// One transfer with the buffers libcurl points into while it runs: the error text, the POST body
// and the Request itself. It must therefore stay at one address, which is why the lists hold it by
// unique_ptr.
struct HttpClient::Request {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    std::string received;
    bool tooLarge = false;
    std::string refusal;
    ReplyHandler onReply;
    FailureHandler onFailure;
    char error[CURL_ERROR_SIZE] = {};

    // The easy handle goes before the header list it refers to. By this time the handle must be
    // out of the multi handle.
    ~Request() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    // libcurl's write callback, called for each piece of a body. Returning fewer bytes than were
    // delivered makes libcurl abort the transfer, so the 0 below ends an oversized reply: with
    // 4,190,000 bytes held, a piece of 16,384 would pass the limit of 4,194,304.
    static size_t receive(char* data, size_t size, size_t count, void* self) {
        Request& request = *static_cast<Request*>(self);
        const size_t bytes = size * count;
        if (!request.onReply) return bytes;
        if (request.received.size() + bytes > MAX_REPLY_BYTES) {
            request.tooLarge = true;
            return 0;
        }
        request.received.append(data, bytes);
        return bytes;
    }

    // Runs the handler for how the transfer ended.
    void finish(CURLcode result) {
        // CURLE_OK means that a reply arrived, whatever its status: a 404 goes to onReply, not to
        // onFailure.
        if (result == CURLE_OK) {
            HttpReply reply;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
            reply.body = std::move(received);
            if (onReply) onReply(reply);
            return;
        }
        // tooLarge is looked at first, because libcurl itself would report that case only as a
        // write error.
        fail(tooLarge   ? std::string("reply too large")
             : error[0] ? std::string(curl_easy_strerror(result)) + ": " + error
                        : std::string(curl_easy_strerror(result)));
    }

    void fail(const std::string& reason) {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "HTTP request failed: %s", reason.c_str());
        if (onFailure) onFailure(reason);
    }
};

// The body runs the global start-up before creating the multi handle. If that handle is null,
// _start() refuses each request and poll() returns at once.
HttpClient::HttpClient(HttpOptions options)
    : _options(options), _multi(nullptr), _alive(std::make_shared<bool>(true)) {
    initCurlOnce();
    _multi = curl_multi_init();
}

// Clearing the flag first tells a poll() further up the stack that one of its handlers destroyed
// the client.
HttpClient::~HttpClient() {
    *_alive = false;
    // Handles leave the multi handle before the requests free them, and the multi handle itself is
    // freed last.
    for (const auto& request : _requests)
        curl_multi_remove_handle(_multi, request->easy);
    _requests.clear();
    curl_multi_cleanup(_multi);
}

// Keys are lower-cased to match what _loginFor() looks up; a second login for a host replaces the
// first.
void HttpClient::setLogin(const std::string& host, HttpLogin login) {
    _logins.insert_or_assign(asciiLowerCase(host), std::move(login));
}

void HttpClient::post(const std::string& url, const Fields& fields, ReplyHandler onReply,
                      FailureHandler onFailure) {
    const std::string body = formEncode(fields);
    _start(url, &body, std::move(onReply), std::move(onFailure));
}

void HttpClient::get(const std::string& url, const Fields& query, ReplyHandler onReply,
                     FailureHandler onFailure) {
    std::string address = url;
    if (!query.empty()) {
        // The query extends one the address already has: "/list" becomes "/list?a=1", "/list?x=2"
        // becomes "/list?x=2&a=1".
        address += url.find('?') == std::string::npos ? '?' : '&';
        address += formEncode(query);
    }
    _start(address, nullptr, std::move(onReply), std::move(onFailure));
}

// The pointer leads into _logins, so use it before the map changes; null means the request goes
// out without a login.
const HttpLogin* HttpClient::_loginFor(const std::string& url) const {
    const auto [scheme, host] = schemeAndHost(url);
    const auto found = _logins.find(host);
    if (found == _logins.end()) return nullptr;
    if (scheme != "https" && !connectsToLoopback(host)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Login for %s withheld: the address is not secure",
                    host.c_str());
        return nullptr;
    }
    return &found->second;
}

void HttpClient::_start(const std::string& url, const std::string* postBody, ReplyHandler onReply,
                        FailureHandler onFailure) {
    auto request = std::make_unique<Request>();
    request->onReply = std::move(onReply);
    request->onFailure = std::move(onFailure);
    request->easy = curl_easy_init();
    // The failure is queued rather than reported here, so that no handler runs inside the caller's
    // post() or get().
    if (!_multi || !request->easy) {
        request->refusal = "HTTP is not available";
        _refused.push_back(std::move(request));
        return;
    }
    CURL* easy = request->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A redirect comes back to onReply as an ordinary 3xx reply.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, _options.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, _options.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    if (postBody) {
        // libcurl copies its other string options but not POSTFIELDS, so the body must first be
        // stored in the Request, where it lives as long as the transfer.
        request->postBody = *postBody;
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->postBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request->postBody.size()));
        // Servers that never answer "100 Continue" would stall large bodies for a second.
        request->headers = curl_slist_append(nullptr, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers);
    }
    if (const HttpLogin* login = _loginFor(url)) {
        // With two schemes allowed, libcurl first asks without credentials, then uses the better
        // one the server offers.
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        curl_easy_setopt(easy, CURLOPT_USERNAME, login->user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, login->password.c_str());
    }
    if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
        request->refusal = "HTTP request could not start";
        _refused.push_back(std::move(request));
        return;
    }
    _requests.push_back(std::move(request));
}

void HttpClient::poll(int waitMs) {
    if (!_multi) return;
    // Without transfers curl_multi_poll would just sleep for the whole time, so the wait is
    // skipped.
    if (waitMs > 0 && !_requests.empty()) curl_multi_poll(_multi, nullptr, 0, waitMs, nullptr);
    int running = 0;
    curl_multi_perform(_multi, &running);

    // Take every ended request out first: handlers may start new requests or destroy this client.
    std::vector<std::pair<std::unique_ptr<Request>, CURLcode>> ended;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // libcurl reports only the easy handle, which is matched back to the Request owning it.
        const auto found = std::find_if(_requests.begin(), _requests.end(), [&](const auto& request) {
            return request->easy == message->easy_handle;
        });
        if (found == _requests.end()) continue;
        curl_multi_remove_handle(_multi, (*found)->easy);
        ended.emplace_back(std::move(*found), message->data.result);
        _requests.erase(found);
    }
    // Handlers may queue new refusals, which belong in the emptied list and wait for the next
    // poll().
    std::vector<std::unique_ptr<Request>> refused = std::move(_refused);
    _refused.clear();

    // This copy outlives the client. After each handler the flag is read through it before going
    // on, and once the client is gone the remaining handlers are dropped.
    const std::shared_ptr<bool> alive = _alive;
    for (auto& request : refused) {
        request->fail(request->refusal);
        if (!*alive) return;
    }
    for (auto& [request, result] : ended) {
        request->finish(result);
        if (!*alive) return;
    }
}

std::string HttpClient::hostOf(const std::string& url) {
    return schemeAndHost(url).second;
}

size_t HttpClient::pending() const {
    // Refused requests count until poll() has taken them out, so a caller polling until this is 0
    // also gets their failures.
    return _requests.size() + _refused.size();
}

std::string HttpClient::formEncode(const Fields& fields) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    const auto append = [&encoded](const std::string& text) {
        // The byte must be unsigned for c >> 4 to stay within HEX: '/' is 0x2F, giving 2 and 15,
        // thus "%2F".
        for (unsigned char c : text) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == '*' || c == '-' || c == '.' || c == '_';
            if (plain) {
                encoded += char(c);
            } else if (c == ' ') {
                encoded += '+';
            } else {
                encoded += '%';
                encoded += HEX[c >> 4];
                encoded += HEX[c & 15];
            }
        }
    };
    for (const auto& [name, value] : fields) {
        // Comparing addresses recognises the first pair, which gets no '&': {a, "1 2"}, {b, "x&y"}
        // gives "a=1+2&b=x%26y".
        if (&name != &fields.front().first) encoded += '&';
        append(name);
        encoded += '=';
        append(value);
    }
    return encoded;
}

} // namespace platform
