#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace puffet::maker {

// The editor's levels as Tiled map files directly in the app's storage folder: the level's name
// followed by ".tmx". Names are checked before they become file names, and links are never followed,
// so nothing is read or written outside that folder.
class LocalLevelFile {
public:
    static constexpr const char* EXTENSION = ".tmx";
    static constexpr size_t MAX_NAME_CHARACTERS = 64;

    // Whether the name may name a level file: not empty, at most 64 characters of valid UTF-8, no
    // path separator, no "..", no control character, not a reserved device name.
    static bool isAcceptedName(const std::string& name);
    // The file of an accepted name, checked to lie directly in the storage folder; none otherwise.
    static std::optional<std::filesystem::path> pathOf(const std::string& name);
    static bool exists(const std::string& name);
    // Writes the whole text through a temporary file renamed over the old one: false (and the old
    // file kept) when the name is refused, the file is a link or anything fails.
    static bool save(const std::string& name, const std::string& text);
    // The level files' names ("a.b.tmx"), in the order the folder lists them: regular files whose
    // extension is exactly ".tmx".
    static std::vector<std::string> list();
    // "a.b.tmx" holds the level "a.b".
    static std::string levelNameOf(const std::string& fileName);
    // The text of a listed level file; none for a link, a refused name or a file too large for a level.
    static std::optional<std::string> read(const std::string& fileName);
};

} // namespace puffet::maker
