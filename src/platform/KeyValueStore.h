#pragma once

#include "platform/StorageFolder.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One named, durable store of typed values: a single file in the storage folder, rewritten whole on
// every change so a crash or power loss leaves either the old store or the new one. One object at a
// time, in any process, writes a store: it holds a lock on a lock file beside it while it lives.
class KeyValueStore {
public:
    // Values read back with the kind they were written with.
    using Value = std::variant<bool, double, std::string>;

    // Opens the store `name` (letters, digits, '.', '_' and '-'; throws std::invalid_argument otherwise).
    // A damaged or truncated file, or one larger than MAX_FILE_BYTES, is kept aside under a new name
    // and the store starts empty; so is a file of a newer store version, kept whole for that version.
    // An entry of a kind this store does not hold is dropped (and logged), the others kept. When another
    // object holds the store's lock, this one reads the file and saves nothing (readOnly()).
    explicit KeyValueStore(const std::string& name,
                           const std::filesystem::path& folder = StorageFolder::path());
    ~KeyValueStore();
    // Two objects writing one file would undo each other's changes.
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Absent when the key was never written (or was removed).
    std::optional<Value> get(const std::string& key) const;
    // Every change is saved to disk before it returns. False (and logged) when it was not: a value that
    // cannot be stored (a number that is not finite, a key or text that is not UTF-8) is refused; a change
    // that could not be saved still holds for this run and is saved by the next change that succeeds.
    bool set(const std::string& key, Value value);
    // set() for a frame with no time to wait for the disk: the value holds at once and a worker thread
    // writes the file; every later change but another setSoon(), and the store's end, first waits for that
    // write. A write that fails is logged, and the next change that succeeds saves it. False only for a value refused or a
    // store that saves nothing (no storage folder, or another copy of the game writes it).
    bool setSoon(const std::string& key, Value value);
    bool remove(const std::string& key);
    bool clear();
    // Every key, in byte order.
    std::vector<std::string> keys() const;
    // True when another object (another copy of the game) writes this store; every change is then
    // refused as not saved, though it holds for this run.
    bool readOnly() const { return _readOnly; }

    static constexpr std::uintmax_t MAX_FILE_BYTES = 8 * 1024 * 1024;

    // The store's file.
    const std::filesystem::path filePath;

private:
    void _lock();
    void _load();
    void _keepAside(const char* reason, const char* suffix = ".damaged-");
    // Takes `value` in; false when it is refused. `changed` tells whether the file lacks it.
    bool _takeIn(const std::string& key, Value value, bool& changed);
    // The file's whole text for the entries, or nothing (logged) when this store saves nothing.
    std::optional<std::string> _fileText() const;
    bool _save();
    // Waits for the worker's write, when one is under way, and notes how it went.
    void _finishWriting();

    std::map<std::string, Value> _entries;
    int _lockFd = -1;
    bool _readOnly = false;
    bool _onDisk = false; // the file holds the entries as they are, written by this store
    // setSoon()'s write, its worker's own until finished.
    std::future<bool> _writing;
};

} // namespace platform
