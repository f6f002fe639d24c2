#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarn {

// One world of a level pack. Music and background name members of the same pack, so whoever plays or
// shows them asks the pack for the member by that name.
struct WorldRecord {
    std::string name;                  // the world's title, "THE FOREST"
    uint32_t bgColor = 0;              // 0xRRGGBB tint of the previous level's image behind a level; 0: none
    std::vector<std::string> levels;   // level names; the index is the level number, from 0
    std::string music;                 // fallback track when the chosen slot below is empty
    std::string music_puffet_stripped; // even level index, no enemy
    std::string music_puffet_enemies;  // even level index, at least one enemy
    std::string music_vaviz_stripped;  // odd level index, no enemy
    std::string music_vaviz_enemies;   // odd level index, at least one enemy
    std::string background;            // image member of the world's background picture
};

} // namespace zarn
