#pragma once

#include "platform/AsciiCase.h"
#include "platform/KeyValueStore.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zarn::media {

// The game's one save store: progress, settings and achievements by key. Keys are case-insensitive
// (stored lower-cased) and every write is on disk before it returns, but for writeSoon().
class SaveFile {
public:
    using Value = platform::KeyValueStore::Value;

    // The open store; none until init.
    static std::unique_ptr<platform::KeyValueStore> so;

    // Opens the store of that name in the storage folder. True when it was opened before (it holds
    // "exists" = true); otherwise writes that marker and returns false.
    static bool init(const std::string& name);
    // False (and logged) when the value did not reach the disk, or no store is open.
    static bool write(const std::string& key, Value value);
    // write() for a frame with no time to wait for the disk: a worker puts it there
    // (KeyValueStore::setSoon). False when the value is refused or no store is open.
    static bool writeSoon(const std::string& key, Value value);
    // Waits for a writeSoon() still under way (KeyValueStore::finishWriting).
    static void finishWriting();
    // Absent when the key was never written or no store is open.
    static std::optional<Value> read(const std::string& key);
    // Erases every entry, "exists" included; the store stays open. False when that did not reach the disk.
    static bool clear();
    // Every entry, sorted by key.
    static std::vector<std::pair<std::string, Value>> traceOut();

    // The key as the store holds it.
    static std::string lowerCased(const std::string& key) { return platform::asciiLowerCase(key); }
};

} // namespace zarn::media
