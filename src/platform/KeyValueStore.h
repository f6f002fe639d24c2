#pragma once

#include "platform/StorageFolder.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One named, durable store of typed values: a single file in the storage folder, rewritten whole on
// every change so a crash or power loss leaves either the old store or the new one.
class KeyValueStore {
public:
    // Values read back with the kind they were written with.
    using Value = std::variant<bool, double, std::string>;

    // Opens the store `name` (letters, digits, '.', '_' and '-'; throws std::invalid_argument otherwise).
    // A damaged or truncated file is kept aside under a new name and the store starts empty.
    explicit KeyValueStore(const std::string& name,
                           const std::filesystem::path& folder = StorageFolder::path());
    // Two objects writing one file would undo each other's changes.
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Absent when the key was never written (or was removed).
    std::optional<Value> get(const std::string& key) const;
    // Every change is saved to disk before it returns. False (and logged) when it was not: a value that
    // cannot be stored (a number that is not finite, a key or text that is not UTF-8) is refused; a change
    // that could not be saved still holds for this run and is saved by the next change that succeeds.
    bool set(const std::string& key, Value value);
    bool remove(const std::string& key);
    bool clear();
    // Every key, in byte order.
    std::vector<std::string> keys() const;

    // The store's file.
    const std::filesystem::path filePath;

private:
    void _load();
    void _keepAside(const char* reason);
    bool _save();

    std::map<std::string, Value> _entries;
};

} // namespace platform
