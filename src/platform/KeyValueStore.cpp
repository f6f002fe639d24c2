/*
 * Keeps typed entries in a map and mirrors them to one checksummed file. The constructor takes the
 * lock and then loads; a file it cannot use is renamed aside and the map starts empty. Changes
 * pass through _takeIn(), or edit the map directly in remove() and clear(), and _fileText() then
 * renders the whole store for writing, either at once in _save() or on a worker started by
 * setSoon(). _onDisk ties these together: it records whether the file is known to hold the present
 * entries, and _finishWriting() must bring it up to date before a waiting change relies on it.
 */
#include "platform/KeyValueStore.h"

#include "platform/DurableFile.h"
#include "platform/WholeFile.h"

#include <SDL.h>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

using json = nlohmann::json;

// The file is a header line, "QUENDLE-STORE 1 <body bytes> <FNV-1a 64 of the body in hex>", then the
// body: one JSON object of the entries. The length catches truncation, the checksum damage elsewhere.
constexpr const char* MAGIC = "QUENDLE-STORE";
constexpr int FORMAT_VERSION = 1;
constexpr int MAX_ASIDE_COPIES = 1000;

// FNV-1a: each byte is mixed in by xor, then spread by a multiplication that wraps at 64 bits. It
// finds accidental damage only, being no cryptographic hash.
uint64_t checksum(std::string_view bytes) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// The longest line takes 54 characters (13 for the magic, 1 version digit, up to 20 length digits,
// 16 of checksum, 3 spaces and the line break), so it fits the buffer. checkedBody() compares
// against this exact text, so a change here makes existing files count as damaged.
std::string header(std::string_view body) {
    char line[80];
    std::snprintf(line, sizeof line, "%s %d %zu %016" PRIx64 "\n", MAGIC, FORMAT_VERSION, body.size(),
                  checksum(body));
    return line;
}

// No path separator and no leading dot gets through, so a name stays a single file within the
// folder.
bool validName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

std::filesystem::path storeFile(const std::string& name, const std::filesystem::path& folder) {
    if (!validName(name)) throw std::invalid_argument("KeyValueStore: unusable store name \"" + name + "\"");
    // An empty path marks a store without a folder: it is neither locked nor loaded, and its
    // changes hold in memory only.
    return folder.empty() ? std::filesystem::path() : folder / (name + ".store");
}

enum class FileState { Good, Newer, Damaged };

// The body of a file, once its header vouches for it. A file whose line ends were turned into CRLF is
// read as it was written: the body as saved holds no line break of its own.
FileState checkedBody(std::string_view contents, std::string& body) {
    const size_t lineEnd = contents.find('\n');
    if (lineEnd == std::string_view::npos) return FileState::Damaged;
    std::string_view line = contents.substr(0, lineEnd);
    const bool crlf = line.ends_with('\r');
    if (crlf) line.remove_suffix(1);
    const std::string magic = std::string(MAGIC) + " ";
    if (!line.starts_with(magic)) return FileState::Damaged;
    int version = 0;
    if (std::sscanf(std::string(line.substr(magic.size())).c_str(), "%d", &version) != 1)
        return FileState::Damaged;
    // The version is judged before length and checksum, since a newer format may lay out the rest
    // differently.
    if (version > FORMAT_VERSION) return FileState::Newer;
    body = contents.substr(lineEnd + 1);
    // The saved length and checksum are those of the original bytes, so each CRLF pair is turned
    // back into a line feed before they are compared.
    if (crlf) {
        std::string unix;
        unix.reserve(body.size());
        for (size_t i = 0; i < body.size(); ++i)
            if (!(body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')) unix += body[i];
        body = std::move(unix);
    }
    // Rebuilding the header from the body checks version, length and checksum in one comparison; a
    // version below the current one fails here too.
    return std::string(line) + "\n" == header(body) ? FileState::Good : FileState::Damaged;
}

// Every number becomes a double, written as an integer or not. Null, arrays and nested objects
// have no counterpart and give nullopt.
std::optional<KeyValueStore::Value> fromJson(const json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

// dump() throws on invalid UTF-8 in its default strict mode, which makes it the test.
bool isUtf8(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// Checked before an entry is taken in, so that the whole store can always be written out.
const char* unstorableReason(const std::string& key, const KeyValueStore::Value& value) {
    if (!isUtf8(key)) return "key is not UTF-8";
    // JSON has no infinity or NaN: the library would write null, which fromJson() drops on the
    // next load.
    if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number))
        return "number is not finite";
    if (const std::string* text = std::get_if<std::string>(&value); text && !isUtf8(*text))
        return "text is not UTF-8";
    return nullptr;
}

} // namespace

// The lock comes first because _load() may rename a bad file, which _keepAside() leaves to the
// lock's holder.
KeyValueStore::KeyValueStore(const std::string& name, const std::filesystem::path& folder)
    : filePath(storeFile(name, folder)) {
    _lock();
    _load();
}

KeyValueStore::~KeyValueStore() {
    // The worker must be done before the lock goes, or another process could open the store while
    // this one still writes it.
    _finishWriting();
    if (_lockFd >= 0) close(_lockFd); // lets go of the lock
}

void KeyValueStore::_lock() {
    if (filePath.empty()) return;
    // The lock sits on a file of its own, such as "save.store.lock", because _keepAside() renames
    // the store's file and a lock on that would move along with it.
    std::filesystem::path lockPath = filePath;
    lockPath += ".lock";
    // O_CLOEXEC keeps started programs from inheriting the descriptor and holding the lock after
    // this store closes.
    _lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_lockFd < 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Store %s cannot be locked (%s); writing it unlocked",
                    filePath.c_str(), std::strerror(errno));
        return;
    }
    // flock belongs to the opened file, not the process, so a second object in the same process is
    // turned away as well. LOCK_NB makes it fail at once instead of waiting.
    if (flock(_lockFd, LOCK_EX | LOCK_NB) == 0) {
        // Temporary files left by a writer that was stopped mid-write belong to nobody now.
        std::error_code error;
        const std::string stale = filePath.filename().string() + ".tmp-";
        for (const auto& entry : std::filesystem::directory_iterator(filePath.parent_path(), error))
            if (entry.path().filename().string().starts_with(stale))
                std::filesystem::remove(entry.path(), error);
        return;
    }
    // Only a lock held elsewhere makes the store read-only; any other locking failure leaves
    // saving enabled.
    if (errno == EWOULDBLOCK) {
        _readOnly = true;
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                    "Store %s is open in another copy of the game: read here, and nothing is saved",
                    filePath.c_str());
    } else {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Store %s cannot be locked (%s); writing it unlocked",
                    filePath.c_str(), std::strerror(errno));
    }
    close(_lockFd);
    _lockFd = -1;
}

void KeyValueStore::_load() {
    if (filePath.empty()) return;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(filePath, error);
    // The size is checked before the contents are loaded into memory. An error here, such as a
    // missing file, is left for the read below to sort out.
    if (!error && size > MAX_FILE_BYTES) return _keepAside("larger than any store the game writes");
    std::string contents;
    switch (WholeFile::read(filePath, contents)) {
    case WholeFile::Status::Missing:
        return;
    case WholeFile::Status::Unreadable:
        return _keepAside("unreadable");
    case WholeFile::Status::Read:
        break;
    }
    std::string body;
    switch (checkedBody(contents, body)) {
    case FileState::Newer:
        return _keepAside("written by a newer version of the game", ".newer-");
    case FileState::Damaged:
        return _keepAside("truncated or damaged");
    case FileState::Good:
        break;
    }
    // Without exceptions a failed parse gives a discarded value, which is no object, so the next
    // line catches both cases.
    const json document = json::parse(body, nullptr, false);
    if (!document.is_object()) return _keepAside("not an object of entries");
    for (const auto& item : document.items()) {
        if (std::optional<Value> value = fromJson(item.value())) {
            _entries.emplace(item.key(), std::move(*value));
        } else {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                        "Store %s: entry \"%s\" is of no kind it holds; dropped", filePath.c_str(),
                        item.key().c_str());
        }
    }
}

void KeyValueStore::_keepAside(const char* reason, const char* suffix) {
    if (_readOnly) {
        // The copy of the game that writes the store decides what to do with it.
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Store %s was %s; reading it as empty", filePath.c_str(),
                    reason);
        return;
    }
    std::error_code error;
    // Takes the first free number, so earlier copies survive: ".damaged-1", then ".damaged-2".
    for (int copy = 1; copy <= MAX_ASIDE_COPIES; ++copy) {
        std::filesystem::path aside = filePath;
        aside += suffix + std::to_string(copy);
        if (std::filesystem::exists(aside, error) || error) continue;
        std::filesystem::rename(filePath, aside, error);
        if (!error) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Store %s was %s; kept as %s, starting empty",
                        filePath.c_str(), reason, aside.c_str());
            return;
        }
        break;
    }
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Store %s was %s and could not be kept aside; starting empty",
                 filePath.c_str(), reason);
}

std::optional<KeyValueStore::Value> KeyValueStore::get(const std::string& key) const {
    const auto found = _entries.find(key);
    if (found == _entries.end()) return std::nullopt;
    return found->second;
}

// Checks the value and updates the map without writing anything; the callers save only when
// `changed` is set.
bool KeyValueStore::_takeIn(const std::string& key, Value value, bool& changed) {
    if (const char* reason = unstorableReason(key, value)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Store refused a value: %s", reason);
        return false;
    }
    // A level started again writes what the file holds already.
    const auto found = _entries.find(key);
    // While _onDisk is false even an equal value counts as changed, so repeating a set() retries a
    // save that failed. It is also false after loading, so the first set() always writes. Values
    // of different kinds differ: true is not 1.0.
    changed = !_onDisk || found == _entries.end() || found->second != value;
    if (changed) _entries.insert_or_assign(key, std::move(value));
    return true;
}

bool KeyValueStore::set(const std::string& key, Value value) {
    // Waiting first brings _onDisk up to date for _takeIn() and keeps an older write from landing
    // over this one.
    _finishWriting();
    bool changed = false;
    if (!_takeIn(key, std::move(value), changed)) return false;
    return !changed || _save();
}

bool KeyValueStore::setSoon(const std::string& key, Value value) {
    bool changed = false;
    if (!_takeIn(key, std::move(value), changed)) return false;
    if (!changed) return true;
    _onDisk = false; // until the worker has written it
    // The text is rendered here, on the caller's thread, so later changes to _entries cannot race
    // with the worker.
    std::optional<std::string> text = _fileText();
    if (!text) return false;
    // The worker has its own copies of the path and the text, and nothing else. A write still under way
    // goes first, on the worker's side, so the files land in the order of their changes.
    _writing = std::async(std::launch::async,
                          [earlier = std::move(_writing), path = filePath, text = std::move(*text)]() mutable {
                              // The earlier result is ignored, since this text holds the whole
                              // store and replaces whatever that write left. Moving the earlier
                              // future in here also keeps the caller from blocking, as destroying
                              // an unfinished std::async future waits for it.
                              if (earlier.valid()) earlier.wait();
                              return DurableFile::write(path, text);
                          });
    return true;
}

// Writes the file even when the key was absent, so the result tells whether the present entries
// were saved.
bool KeyValueStore::remove(const std::string& key) {
    _finishWriting();
    _entries.erase(key);
    return _save();
}

bool KeyValueStore::clear() {
    _finishWriting();
    _entries.clear();
    return _save();
}

void KeyValueStore::_finishWriting() {
    // get() empties the future, so a second call does nothing and leaves _onDisk as it is.
    if (_writing.valid()) _onDisk = _writing.get();
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> result;
    result.reserve(_entries.size());
    for (const auto& entry : _entries)
        result.push_back(entry.first);
    return result;
}

std::optional<std::string> KeyValueStore::_fileText() const {
    if (filePath.empty()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Store not saved: there is no storage folder");
        return std::nullopt;
    }
    if (_readOnly) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Store %s not saved: another copy of the game writes it",
                    filePath.c_str());
        return std::nullopt;
    }
    // Starting from an object makes an empty store "{}"; a default json value would be written as
    // null, which _load() rejects.
    json document = json::object();
    for (const auto& entry : _entries)
        std::visit([&document, &entry](const auto& held) { document[entry.first] = held; }, entry.second);
    // dump() without indentation gives a single line and escapes line breaks inside texts, which
    // the CRLF repair in checkedBody() depends on.
    const std::string body = document.dump();
    return header(body) + body;
}

bool KeyValueStore::_save() {
    const std::optional<std::string> text = _fileText();
    // Without a text nothing is written and _onDisk turns false, so the change stays marked as
    // unsaved.
    _onDisk = text && DurableFile::write(filePath, *text);
    return _onDisk;
}

} // namespace platform
