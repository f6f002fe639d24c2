/*
 * Answers the game's form posts over HTTP. The constructor opens the store, registers the handlers
 * and binds the port; start() then serves on _thread until stop(), and the destructor joins it. A
 * request to any endpoint takes the same path through the handler in _route(): size, login,
 * content type, decodeForm, FormFields::check, and then the endpoint's action, which writes the
 * reply. Actions run on many worker threads at once; they share _store, which does its own
 * locking, and _config, which they only read.
 */
#include "server/StatsService.h"

#include "server/FormBody.h"
#include "server/FormFields.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/TmxProfile.h"

#include <chrono>
#include <functional>
#include <httplib.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <sys/socket.h>

namespace quendle_server {

namespace {

using Action = std::function<void(const FormFields&, httplib::Response&)>;

constexpr size_t MAX_FILE_BYTES = 200; // "PuffetMaker_", an author and a level name
constexpr size_t MAX_LOG_BYTES = 128 * 1024;
constexpr size_t MAX_WORD_BYTES = 256;
// Far below the billion a Count may reach, because SQLite has to step over each skipped row.
constexpr int64_t MAX_OFFSET = 1000000;
// A worker stays with one connection until it closes, so this bounds the connections served at
// once.
constexpr size_t WORKER_THREADS = 128;
constexpr int LISTEN_BACKLOG = 256;

// Equal lengths and bytes, in a time that does not depend on where they differ.
bool sameSecret(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

void refuse(httplib::Response& response, int status, const std::string& reason) {
    response.status = status;
    response.set_content(reason + "\n", "text/plain");
}

// json.dump throws on text that is not UTF-8; the handler in _route() turns that into a 500.
void replyJson(httplib::Response& response, const nlohmann::json& json) {
    response.set_content(json.dump(), "application/json");
}

} // namespace

// _store is built from the member _config, since the parameter has been moved from. _config must
// therefore be declared before _store in the class.
StatsService::StatsService(ServerConfig config)
    : _config(std::move(config)), _store(_config.database), _http(std::make_unique<httplib::Server>()) {
    if (_config.login.user.empty() || _config.login.password.empty())
        throw std::runtime_error("the server needs a login: a user name and a password");
    // Holds the complete header value, "Basic " and the encoded pair, so a request's login is
    // checked by comparing two texts and nothing has to be decoded.
    _expectedAuthorization =
        httplib::make_basic_authentication_header(_config.login.user, _config.login.password).second;
    _http->set_read_timeout(5, 0);
    _http->set_write_timeout(5, 0);
    // The game sends a request now and then; idle connections need not wait long (and stop() waits for them).
    _http->set_keep_alive_timeout(1);
    // Replies are small and written in parts; waiting to fill packets only delays them.
    _http->set_tcp_nodelay(true);
    // Many players at once: more workers than the library's default, and a longer queue of connections
    // waiting to be accepted than the five it listens with (the socket is listened on again below).
    _http->new_task_queue = [] { return new httplib::ThreadPool(WORKER_THREADS); };
    int listening = -1;
    // Notes the socket while the port is being bound. The lambda refers to a local variable, so it
    // has to be replaced, as done below, before the constructor returns.
    _http->set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    _route();
    // For port 0 this is the port the system picked; otherwise it is the configured one, or -1
    // when binding fails, which the test below turns into an exception.
    _port = _config.port == 0
                ? _http->bind_to_any_port(_config.listenAddress)
                : (_http->bind_to_port(_config.listenAddress, _config.port) ? _config.port : -1);
    if (_port <= 0)
        throw std::runtime_error("cannot listen on " + _config.listenAddress + ":" +
                                 std::to_string(_config.port));
    // Calling listen again on a listening socket just changes the length of its queue, which the
    // system may cap.
    if (listening >= 0) ::listen(listening, LISTEN_BACKLOG);
    _http->set_socket_options(httplib::default_socket_options);
}

StatsService::~StatsService() {
    stop();
    // The thread is joinable only once start() has created it. Destroying a std::thread that is
    // still joinable would terminate the process.
    if (_thread.joinable()) _thread.join();
}

void StatsService::start() {
    _thread = std::thread([this] { _http->listen_after_bind(); });
    // stop() reaches only a server that is listening.
    for (int waited = 0; !_http->is_running() && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!_http->is_running()) throw std::runtime_error("the server did not start listening");
}

void StatsService::stop() {
    _http->stop();
}

void StatsService::_route() {
    const auto endpoint = [this](const char* path, std::initializer_list<FieldRule> rules, Action action) {
        // The array behind an initializer_list ends with the call to endpoint, while the handler
        // lives as long as the server, so the rules are copied.
        const std::vector<FieldRule> kept(rules);
        _http->Post(std::string("/") + path, [this, kept, action](const httplib::Request& request,
                                                                  httplib::Response& response,
                                                                  const httplib::ContentReader& readContent) {
            // The body is read (or, without the login, read and dropped) before any answer, so that a
            // client that first tries without its login can go on on the same connection.
            const bool authorized =
                sameSecret(request.get_header_value("Authorization"), _expectedAuthorization);
            std::string body;
            size_t received = 0;
            // A request without a Content-Length reads as 0 here, so the callback below also
            // counts the bytes as they arrive.
            bool tooLarge = request.get_header_value<uint64_t>("Content-Length") > MAX_BODY_BYTES;
            if (!tooLarge)
                readContent([&](const char* data, size_t length) {
                    // Bytes are counted even without the login, so the limit holds for those
                    // requests too. Returning false ends the reading.
                    received += length;
                    tooLarge = received > MAX_BODY_BYTES;
                    if (authorized && !tooLarge) body.append(data, length);
                    return !tooLarge;
                });
            if (tooLarge) {
                // The rest of the body is still unread and would be taken for the next request, so
                // the connection cannot be kept.
                response.set_header("Connection", "close");
                refuse(response, 413,
                       "the request is larger than " + std::to_string(MAX_BODY_BYTES) + " bytes");
                return;
            }
            if (!authorized) {
                // Tells a client that tried without its login to repeat the request with Basic
                // authentication.
                response.set_header("WWW-Authenticate", "Basic realm=\"quendle\"");
                refuse(response, 401, "login required");
                return;
            }
            // Only the start is compared, so a type followed by "; charset=UTF-8" passes too.
            if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) {
                refuse(response, 415, "send the variables form-encoded");
                return;
            }
            const auto posted = decodeForm(body);
            if (!posted) {
                refuse(response, 400, "refused: the body is not form-encoded");
                return;
            }
            std::string error;
            const std::optional<FormFields> fields =
                FormFields::check(*posted, kept, _config.badWords, error);
            if (!fields) {
                refuse(response, 400, "refused: " + error);
                return;
            }
            try {
                action(*fields, response);
            } catch (const std::exception& failure) {
                // The cause, such as a database message, goes to the log, while the client gets a
                // fixed sentence.
                std::cerr << "quendle_server: " << request.path << ": " << failure.what() << "\n";
                refuse(response, 500, "the server could not store that");
            }
        });
    };

    endpoint("record_level.php",
             {{"file", FieldKind::Text, MAX_FILE_BYTES},
              {"didComplete", FieldKind::Boolean, 5},
              {"allKeys", FieldKind::KeyLog, MAX_LOG_BYTES},
              {"keyLog", FieldKind::KeyLog, MAX_LOG_BYTES},
              {"timeLog", FieldKind::TimeLog, MAX_LOG_BYTES},
              {"time", FieldKind::Clock, 16},
              {"moves", FieldKind::Count, 10},
              {"rotations", FieldKind::Count, 10},
              {"deaths", FieldKind::Count, 10},
              {"userID", FieldKind::Text, MAX_NAME_BYTES},
              {"userName", FieldKind::Text, MAX_NAME_BYTES},
              {"puffetMakerGUID", FieldKind::Guid, 32, false}},
             [this](const FormFields& fields, httplib::Response& response) {
                 // The values fill LevelRecordRow by position, and neighbours such as allKeys and
                 // keyLog share a type, so a swap would still compile. The time goes in twice: as
                 // the text get() returns and as the milliseconds it sorts by. A missing
                 // puffetMakerGUID gives an empty levelGuid, and no play is counted.
                 _store.addLevelRecord({fields.text("file"), fields.boolean("didComplete"),
                                        fields.text("allKeys"), fields.text("keyLog"), fields.text("timeLog"),
                                        fields.text("time"), FormFields::clockMs(fields.text("time")),
                                        fields.count("moves"), fields.count("rotations"),
                                        fields.count("deaths"), fields.text("userID"),
                                        fields.text("userName"), fields.text("puffetMakerGUID")});
                 response.set_content("OK", "text/plain");
             });

    endpoint("record_achievement.php",
             {{"file", FieldKind::Text, MAX_FILE_BYTES},
              {"achievementName", FieldKind::Id, MAX_NAME_BYTES},
              {"userID", FieldKind::Text, MAX_NAME_BYTES}},
             [this](const FormFields& fields, httplib::Response& response) {
                 _store.addAchievement(
                     {fields.text("file"), fields.text("achievementName"), fields.text("userID")});
                 response.set_content("OK", "text/plain");
             });

    // The word is optional, so a missing or empty one is answered with OK. The status is 200
    // either way; the verdict is in the text.
    endpoint("is_bad_word.php", {{"word", FieldKind::Text, MAX_WORD_BYTES, false}},
             [this](const FormFields& fields, httplib::Response& response) {
                 response.set_content(_config.badWords.holdsBadWord(fields.text("word")) ? "BAD" : "OK",
                                      "text/plain");
             });

    // levelName and userName are of kind Name, so an upload is held to the same word list that
    // is_bad_word.php asks.
    endpoint("upload_level.php",
             {{"levelName", FieldKind::Name, MAX_NAME_BYTES},
              {"levelData", FieldKind::Document, MAX_LEVEL_BYTES},
              {"didComplete", FieldKind::Boolean, 5},
              {"userID", FieldKind::Text, MAX_NAME_BYTES},
              {"userName", FieldKind::Name, MAX_NAME_BYTES}},
             [this](const FormFields& fields, httplib::Response& response) {
                 try {
                     // Parsed only as a test: the result is dropped and the text is stored as it
                     // was sent. Exceptions of other types pass on to the handler and become a
                     // 500.
                     zarn::TmxProfile::parse(fields.text("levelData"));
                 } catch (const zarn::LevelDataError& invalid) {
                     refuse(response, 400,
                            std::string("refused: levelData is not a valid level: ") + invalid.what());
                     return;
                 }
                 const std::string guid = _store.publish({fields.text("levelName"), fields.text("levelData"),
                                                          fields.boolean("didComplete"),
                                                          fields.text("userID"), fields.text("userName")});
                 replyJson(response, {{"guid", guid}});
             });

    endpoint("list_levels.php",
             {{"query", FieldKind::SortKey, 16},
              {"order", FieldKind::SortOrder, 4},
              {"offset", FieldKind::Count, 10}},
             [this](const FormFields& fields, httplib::Response& response) {
                 const int64_t offset = fields.count("offset");
                 if (offset > MAX_OFFSET) {
                     refuse(response, 400, "refused: offset is too large");
                     return;
                 }
                 const SortKey key =
                     fields.text("query") == "countPlayed" ? SortKey::CountPlayed : SortKey::Timestamp;
                 const SortOrder order =
                     fields.text("order") == "ASC" ? SortOrder::Ascending : SortOrder::Descending;
                 // Starts out as an array, so a page past the last level is sent as [] and not as
                 // null.
                 nlohmann::json entries = nlohmann::json::array();
                 for (const ListedLevel& level : _store.list(key, order, offset, PAGE_SIZE))
                     entries.push_back({{"levelName", level.levelName},
                                        {"creatorDisplayName", level.creatorDisplayName},
                                        {"guid", level.guid}});
                 replyJson(response, entries);
             });

    endpoint("get_level.php", {{"guid", FieldKind::Guid, 32}},
             [this](const FormFields& fields, httplib::Response& response) {
                 // An unknown guid is not an error: the reply is then an empty array with status
                 // 200. A known one gives an array with a single entry.
                 nlohmann::json records = nlohmann::json::array();
                 if (const std::optional<LevelDetail> detail = _store.get(fields.text("guid")))
                     records.push_back({{"levelName", detail->level.levelName},
                                        {"creatorDisplayName", detail->level.creatorDisplayName},
                                        {"guid", detail->level.guid},
                                        {"levelData", detail->levelData},
                                        {"fastestName", detail->fastestName},
                                        {"fastestTime", detail->fastestTime}});
                 replyJson(response, records);
             });
}

} // namespace quendle_server
