#pragma once

#include <filesystem>
#include <string>

namespace puffet {

class PuffetCore;

// Lets the player pick a level file (a Tiled map or a level document) and plays it. The controller
// owns one; nothing in the game opens its dialog.
class PuffetLoader {
public:
    explicit PuffetLoader(PuffetCore& core) : _core(core) {}

    // The chooser's type filter.
    static constexpr const char* MAP_FILTER_DESCRIPTION = "TileMap or Zarn2D Files (*.tmx, *.z2d)";
    static constexpr const char* MAP_FILTER_PATTERNS = "*.tmx;*.z2d";

    // Asks for a file with the filter above and, when one is chosen, reads it.
    void browse_map();
    // Reads the chosen file; a file that cannot be read changes nothing.
    void selected_map(const std::filesystem::path& file);
    // By the file's extension: ".tmx" plays it as a map, ".z2d" as a level document; any other is ignored.
    void complete_map(const std::string& fileName, const std::string& contents);
    // Plays the contents under the file's name, unless they are not well-formed XML.
    void complete_tmx(const std::string& fileName, const std::string& contents);
    void complete_z2d(const std::string& fileName, const std::string& contents);

private:
    void _play(const std::string& fileName, const std::string& contents, const char* format);
    PuffetCore& _core;
};

} // namespace puffet
