#include "platform/KeyValueStore.h"

#include "platform/DurableFile.h"
#include "platform/WholeFile.h"

#include <SDL.h>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

using json = nlohmann::json;

// The file is a header line, "QUENDLE-STORE 1 <body bytes> <FNV-1a 64 of the body in hex>", then the
// body: one JSON object of the entries. The length catches truncation, the checksum damage elsewhere.
constexpr const char* MAGIC = "QUENDLE-STORE";
constexpr int FORMAT_VERSION = 1;
constexpr int MAX_ASIDE_COPIES = 1000;

uint64_t checksum(std::string_view bytes) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::string header(std::string_view body) {
    char line[80];
    std::snprintf(line, sizeof line, "%s %d %zu %016" PRIx64 "\n", MAGIC, FORMAT_VERSION, body.size(),
                  checksum(body));
    return line;
}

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
    return folder.empty() ? std::filesystem::path() : folder / (name + ".store");
}

// The body of a well-formed file, or nullopt.
std::optional<std::string_view> checkedBody(std::string_view contents) {
    const size_t lineEnd = contents.find('\n');
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::string_view body = contents.substr(lineEnd + 1);
    if (contents.substr(0, lineEnd + 1) != header(body)) return std::nullopt;
    return body;
}

std::optional<KeyValueStore::Value> fromJson(const json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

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
    if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number))
        return "number is not finite";
    if (const std::string* text = std::get_if<std::string>(&value); text && !isUtf8(*text))
        return "text is not UTF-8";
    return nullptr;
}

} // namespace

KeyValueStore::KeyValueStore(const std::string& name, const std::filesystem::path& folder)
    : filePath(storeFile(name, folder)) {
    _load();
}

void KeyValueStore::_load() {
    if (filePath.empty()) return;
    std::string contents;
    switch (WholeFile::read(filePath, contents)) {
    case WholeFile::Status::Missing:
        return;
    case WholeFile::Status::Unreadable:
        return _keepAside("unreadable");
    case WholeFile::Status::Read:
        break;
    }
    const std::optional<std::string_view> body = checkedBody(contents);
    if (!body) return _keepAside("truncated or damaged");
    const json document = json::parse(*body, nullptr, false);
    if (!document.is_object()) return _keepAside("not an object of entries");
    for (const auto& [key, stored] : document.items()) {
        std::optional<Value> value = fromJson(stored);
        if (!value) {
            _entries.clear();
            return _keepAside("entry of unknown kind");
        }
        _entries.emplace(key, std::move(*value));
    }
}

void KeyValueStore::_keepAside(const char* reason) {
    std::error_code error;
    for (int copy = 1; copy <= MAX_ASIDE_COPIES; ++copy) {
        std::filesystem::path aside = filePath;
        aside += ".damaged-" + std::to_string(copy);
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

bool KeyValueStore::set(const std::string& key, Value value) {
    if (const char* reason = unstorableReason(key, value)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Store refused a value: %s", reason);
        return false;
    }
    _entries.insert_or_assign(key, std::move(value));
    return _save();
}

bool KeyValueStore::remove(const std::string& key) {
    _entries.erase(key);
    return _save();
}

bool KeyValueStore::clear() {
    _entries.clear();
    return _save();
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> result;
    result.reserve(_entries.size());
    for (const auto& entry : _entries)
        result.push_back(entry.first);
    return result;
}

bool KeyValueStore::_save() {
    if (filePath.empty()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Store not saved: there is no storage folder");
        return false;
    }
    json document = json::object();
    for (const auto& [key, value] : _entries)
        std::visit([&document, &key](const auto& held) { document[key] = held; }, value);
    const std::string body = document.dump();
    return DurableFile::write(filePath, header(body) + body);
}

} // namespace platform
