// The save store opened over any file: it reads what it can, keeps the rest aside, and can always be
// written and read back afterwards.
#include "ReaderFuzzTargets.h"
#include "platform/KeyValueStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path folder() {
    static const std::filesystem::path made = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quendle-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path where = folder();
    for (const auto& entry : std::filesystem::directory_iterator(where))
        std::filesystem::remove(entry.path());
    std::ofstream(where / "fuzz.store", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    {
        platform::KeyValueStore store("fuzz", where);
        for (const std::string& key : store.keys())
            (void)store.get(key);
        if (!store.set("written", true)) std::abort();
    }
    const platform::KeyValueStore reopened("fuzz", where);
    if (!reopened.get("written")) std::abort();
    return 0;
}
