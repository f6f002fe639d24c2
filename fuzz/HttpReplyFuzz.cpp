// Whatever a server sends back: the client ends every request with one handler call (or none, for a
// reply nobody reads) and never holds more than its cap. A server thread on 127.0.0.1 answers each
// connection with the input's bytes; the input's first byte picks whether the reply is read.
#include "ReaderFuzzTargets.h"
#include "platform/HttpClient.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Listens on a loopback socket and serves its connections one after another on a detached thread.
// That thread uses the object through `this` and never leaves its loop, so the server has to live
// as long as the process, as the static in the fuzz target does.
class RawServer {
public:
    RawServer() {
        _listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // The port stays zero, which lets the kernel pick a free one; getsockname then reads it
        // back in network byte order.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(_listener, 8) != 0 ||
            getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port = ntohs(address.sin_port);
        std::thread([this] { _serve(); }).detach();
    }

    void answerWith(std::string bytes) {
        std::lock_guard lock(_mutex);
        _answer = std::move(bytes);
    }

    int port = 0;

private:
    void _serve() {
        for (;;) {
            const int connection = accept(_listener, nullptr, nullptr);
            if (connection < 0) continue;
            std::string request;
            char buffer[4096];
            // Reads up to the blank line that ends the request headers, since closing a socket
            // with unread bytes can reset the connection and lose the reply.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = read(connection, buffer, sizeof buffer);
                if (got <= 0) break;
                request.append(buffer, size_t(got));
            }
            std::string answer;
            {
                // Copied under the lock, so that a slow send does not hold up answerWith.
                std::lock_guard lock(_mutex);
                answer = _answer;
            }
            for (size_t sent = 0; sent < answer.size();) {
                // A send may take only part of the bytes. MSG_NOSIGNAL turns a peer that has hung
                // up into an error return instead of a SIGPIPE that would end the process.
                const ssize_t put =
                    send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (put <= 0) break;
                sent += size_t(put);
            }
            close(connection);
        }
    }

    int _listener = -1;
    std::mutex _mutex;
    std::string _answer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RawServer server;
    if (size == 0) return 0;
    const bool read = data[0] & 1;
    server.answerWith(fuzzText(data + 1, size - 1));
    platform::HttpClient client({.connectTimeoutMs = 1000, .totalTimeoutMs = 2000});
    int calls = 0;
    platform::HttpClient::ReplyHandler onReply;
    if (read) onReply = [&calls](const platform::HttpReply&) { ++calls; };
    client.get("http://127.0.0.1:" + std::to_string(server.port) + "/reply", {}, std::move(onReply),
               [&calls](const std::string&) { ++calls; });
    // Both handlers write to the local `calls`, so the request is driven to its end before the
    // function returns.
    while (client.pending() > 0)
        client.poll(10);
    if (calls > 1) std::abort();
    return 0;
}
