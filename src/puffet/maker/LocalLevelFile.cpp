/*
 * Turns a level name into a file in the storage folder and does the editor's disk work on it. A
 * name first passes the text checks, then becomes a path that is compared with the folder; exists,
 * save and read all get their path this way, so a rule added there holds for the three of them.
 * File types are asked without following links. Failures come back as false, an empty optional or
 * a shorter list.
 */
#include "puffet/maker/LocalLevelFile.h"

#include "platform/AsciiCase.h"
#include "platform/DurableFile.h"
#include "platform/StorageFolder.h"
#include "platform/WholeFile.h"
#include "zarn2D/LevelDataLimits.h"

#include <array>
#include <system_error>

namespace puffet::maker {

namespace {

namespace fs = std::filesystem;

// Counts UTF-8 characters; none for text that is not valid UTF-8.
std::optional<size_t> utf8Length(const std::string& text) {
    // The first byte of a character gives its length and the rest must be continuation bytes: C3
    // A9 has lead C3 (C3 >> 5 is 6), so two bytes count as one character.
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        // Checked before the inner loop, which could otherwise read past the end when the text
        // stops inside a character.
        if (length == 0 || i + length > text.size()) return std::nullopt;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return std::nullopt;
        i += length;
    }
    return count;
}

// Names some systems keep for devices, whatever follows the first dot.
bool isDeviceName(const std::string& name) {
    static const std::array<const char*, 4> plain = {"con", "prn", "aux", "nul"};
    // Without a dot, find gives npos and the whole name is the stem; "CON.a.b" gives "con" and is
    // refused.
    const std::string stem = platform::asciiLowerCase(name.substr(0, name.find('.')));
    for (const char* device : plain)
        if (stem == device) return true;
    // The size test comes first so that stem[3] exists. "com1" is refused, "com10" is not.
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '0' &&
           stem[3] <= '9';
}

// A path that doesn't exist counts as no link, which lets save create a new level.
bool isLink(const fs::path& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

} // namespace

bool LocalLevelFile::isAcceptedName(const std::string& name) {
    const auto length = utf8Length(name);
    // The limit counts characters, so 64 two-byte letters pass although they take 128 bytes.
    if (name.empty() || !length || *length > MAX_NAME_CHARACTERS) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return false;
    // The cast matters where char is signed: bytes of 0x80 and up would be negative there and be
    // refused as control characters.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return !isDeviceName(name);
}

std::optional<fs::path> LocalLevelFile::pathOf(const std::string& name) {
    if (!isAcceptedName(name)) return std::nullopt;
    const fs::path folder = platform::StorageFolder::path();
    if (folder.empty()) return std::nullopt;
    std::error_code error;
    // Resolves links in the folder's own path, so the comparison below works on one settled form
    // of it.
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error) return std::nullopt;
    const fs::path file = (root / (name + EXTENSION)).lexically_normal();
    // Catches names that the path library reads as more than a plain file name, such as one with a
    // drive prefix.
    if (file.parent_path() != root || file.filename() != fs::path(name + EXTENSION)) return std::nullopt;
    return file;
}

bool LocalLevelFile::exists(const std::string& name) {
    const auto file = pathOf(name);
    std::error_code error;
    // A link counts as existing even when its target is gone.
    return file && fs::exists(fs::symlink_status(*file, error));
}

bool LocalLevelFile::save(const std::string& name, const std::string& text) {
    const auto file = pathOf(name);
    // DurableFile writes a new temporary file of its own, so no link beside the level is ever followed.
    if (!file || isLink(*file)) return false;
    return platform::DurableFile::write(*file, text);
}

std::vector<std::string> LocalLevelFile::list() {
    std::vector<std::string> names;
    const fs::path folder = platform::StorageFolder::path();
    std::error_code error;
    if (folder.empty()) return names;
    // A folder that can't be opened gives an empty list; an error on the way ends the loop and
    // keeps the names found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& entry = it->path();
        if (entry.extension() != EXTENSION) continue;
        std::error_code statusError;
        if (!fs::is_regular_file(fs::symlink_status(entry, statusError))) continue;
        names.push_back(entry.filename().string());
    }
    return names;
}

std::string LocalLevelFile::levelNameOf(const std::string& fileName) {
    const std::string extension = EXTENSION;
    return fileName.ends_with(extension) ? fileName.substr(0, fileName.size() - extension.size()) : fileName;
}

std::optional<std::string> LocalLevelFile::read(const std::string& fileName) {
    if (!fileName.ends_with(EXTENSION)) return std::nullopt;
    const auto file = pathOf(levelNameOf(fileName));
    std::error_code error;
    if (!file || !fs::is_regular_file(fs::symlink_status(*file, error))) return std::nullopt;
    // The size is tested before the text is loaded, and a failed size query refuses the file too.
    if (fs::file_size(*file, error) > zarn::LevelDataLimits::MAX_DOCUMENT_BYTES || error) return std::nullopt;
    return platform::WholeFile::read(*file);
}

} // namespace puffet::maker
