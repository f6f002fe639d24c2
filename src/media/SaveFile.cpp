#include "media/SaveFile.h"

#include <iostream>

namespace zarn::media {

namespace {

constexpr const char* EXISTS_KEY = "exists";

// The open store, or nullptr (logged) for a write that comes before it is opened.
platform::KeyValueStore* storeFor(const std::string& key) {
    if (!SaveFile::so)
        std::cerr << "SaveFile: \"" << key << "\" written before the store was opened; not saved\n";
    return SaveFile::so.get();
}

} // namespace

std::unique_ptr<platform::KeyValueStore> SaveFile::so;

bool SaveFile::init(const std::string& name) {
    so.reset(); // one object per file: the old one must let go before the new one reads
    so = std::make_unique<platform::KeyValueStore>(name);
    const auto marker = read(EXISTS_KEY);
    if (marker && *marker == Value(true)) return true;
    write(EXISTS_KEY, true);
    return false;
}

bool SaveFile::write(const std::string& key, Value value) {
    platform::KeyValueStore* store = storeFor(key);
    if (!store) return false;
    if (store->set(lowerCased(key), std::move(value))) return true;
    std::cerr << "SaveFile: \"" << key << "\" did not reach the disk\n";
    return false;
}

bool SaveFile::writeSoon(const std::string& key, Value value) {
    platform::KeyValueStore* store = storeFor(key);
    return store && store->setSoon(lowerCased(key), std::move(value));
}

void SaveFile::finishWriting() {
    if (so) so->finishWriting();
}

std::optional<SaveFile::Value> SaveFile::read(const std::string& key) {
    if (!so) return std::nullopt;
    return so->get(lowerCased(key));
}

bool SaveFile::clear() {
    if (!so) return true;
    if (so->clear()) return true;
    std::cerr << "SaveFile: clearing the store did not reach the disk\n";
    return false;
}

std::vector<std::pair<std::string, SaveFile::Value>> SaveFile::traceOut() {
    std::vector<std::pair<std::string, Value>> entries;
    if (!so) return entries;
    for (const std::string& key : so->keys()) // in byte order already
        if (auto value = so->get(key)) entries.emplace_back(key, std::move(*value));
    return entries;
}

} // namespace zarn::media
