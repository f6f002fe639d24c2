/*
 * Serves fixed answers over real sockets from a background thread, so client code can be tested
 * without an outside network. The constructor sets up the handlers, binds a free port, starts the
 * thread and waits for it to listen; the destructor ends any held answer, stops the server and
 * joins. Handlers run on the server's threads while the test asks from its own, so what they share
 * sits behind one mutex and is handed out as copies.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP (or, given an SSLServer, HTTPS) server on 127.0.0.1 that records what it was sent.
//   /echo      answers 200 "echo"
//   /missing   answers 404 "nothing here"
//   /private   asks for the login "player" / "s3cret" (Basic), then answers 200 "welcome"
//   /slow      answers only once release() is called (or after ten seconds)
//   /big?bytes=N answers 200 with N bytes
//   /stats/... (POST) asks for the same login, then answers 200 "OK" and keeps the request in accepted()
class LoopbackServer {
public:
    struct Received {
        std::string method, path, body, contentType, authorization;
        std::multimap<std::string, std::string> params;
    };

    explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : _server(std::move(server)) {
        // Takes the mutex itself, so a handler must call it before locking. Each handler calls it
        // first, which means refused and missing requests are counted too.
        const auto record = [this](const httplib::Request& request) {
            std::lock_guard lock(_mutex);
            _last = {request.method,
                     request.path,
                     request.body,
                     request.get_header_value("Content-Type"),
                     request.get_header_value("Authorization"),
                     {request.params.begin(), request.params.end()}};
            ++_requests;
        };
        const auto echo = [record](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.set_content("echo", "text/plain");
        };
        _server->Get("/echo", echo);
        _server->Post("/echo", echo);
        _server->Get("/missing", [record](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.status = 404;
            response.set_content("nothing here", "text/plain");
        });
        _server->Get("/private", [record](const httplib::Request& request, httplib::Response& response) {
            record(request);
            // The 401 carries a challenge, so a client that sends its login only when asked knows
            // to try again; both tries are recorded.
            if (request.get_header_value("Authorization") != "Basic cGxheWVyOnMzY3JldA==") {
                response.status = 401;
                response.set_header("WWW-Authenticate", "Basic realm=\"stats\"");
                return;
            }
            response.set_content("welcome", "text/plain");
        });
        _server->Get("/slow", [this, record](const httplib::Request& request, httplib::Response& response) {
            record(request);
            std::unique_lock lock(_mutex);
            // The wait gives up the mutex, so other requests and the test's reads go on meanwhile.
            // The flag is never cleared: once released, later requests here answer at once.
            _released.wait_for(lock, std::chrono::seconds(10), [this] { return _releasedFlag; });
            response.set_content("late", "text/plain");
        });
        _server->Get("/big", [record](const httplib::Request& request, httplib::Response& response) {
            record(request);
            // Needs a numeric bytes parameter, as std::stoul throws on an empty or non-numeric
            // one; bytes=5 gives "xxxxx".
            response.set_content(std::string(std::stoul(request.get_param_value("bytes")), 'x'),
                                 "application/octet-stream");
        });
        _server->Post(R"(/stats/.+)",
                      [this, record](const httplib::Request& request, httplib::Response& response) {
                          record(request);
                          if (request.get_header_value("Authorization") != "Basic cGxheWVyOnMzY3JldA==") {
                              response.status = 401;
                              response.set_header("WWW-Authenticate", "Basic realm=\"stats\"");
                              return;
                          }
                          std::lock_guard lock(_mutex);
                          // Reached only with the right login: a challenge and its retry add 2 to
                          // requestCount() but 1 here.
                          _accepted.push_back(_last);
                          response.set_content("OK", "text/plain");
                      });
        port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        // stop() only reaches a server that is already listening.
        for (int i = 0; i < 5000 && !_server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer() {
        // Must come before stop and join, or a handler still waiting in /slow could hold up the
        // join for its full ten seconds.
        release();
        _server->stop();
        _thread.join();
    }

    void release() {
        {
            // Setting the flag under the lock keeps a handler from missing the wake-up between its
            // check and its wait.
            std::lock_guard lock(_mutex);
            _releasedFlag = true;
        }
        _released.notify_all();
    }

    // Before the first request, all fields are empty.
    Received lastReceived() {
        std::lock_guard lock(_mutex);
        return _last;
    }

    std::vector<Received> accepted() {
        std::lock_guard lock(_mutex);
        return _accepted;
    }

    int requestCount() {
        std::lock_guard lock(_mutex);
        return _requests;
    }

    // Host and scheme change only the text, not where or how the server listens.
    std::string url(const std::string& path, const std::string& host = "127.0.0.1",
                    const std::string& scheme = "http") const {
        return scheme + "://" + host + ":" + std::to_string(port) + path;
    }

    int port = 0;

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    // Guards the release flag and the three request records below.
    std::mutex _mutex;
    std::condition_variable _released;
    bool _releasedFlag = false;
    Received _last;
    std::vector<Received> _accepted;
    int _requests = 0;
};
