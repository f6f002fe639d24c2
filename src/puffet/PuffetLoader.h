#pragma once

#include "platform/FileDialog.h"

#include <filesystem>
#include <string>

namespace puffet {

class PuffetCore;

// Plays a level file that the player picked: a Tiled map or a level document. The controller owns one.
class PuffetLoader {
public:
    explicit PuffetLoader(PuffetCore& core) : _core(core) {}

    // The files the player may pick.
    static inline const platform::FileDialog::Filter map_filter{"TileMap or Zarn2D Files (*.tmx, *.z2d)",
                                                                "*.tmx;*.z2d"};

    // The desktop's file chooser; the picked file is played as `selected_map` plays it.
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
