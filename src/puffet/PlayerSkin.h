#pragma once

#include <array>
#include <string>

namespace puffet {

// A costume for both characters: the sprite-name prefixes of the first character (even level indices)
// and of the second, the extras screen's button picture, and the hidden-items achievement that
// offers it (none for the default skin, always offered).
struct PlayerSkin {
    const char* icon;
    std::array<const char*, 2> pair;
    const char* unlockedBy;

    static constexpr int COUNT = 6;
    // In the order the extras screen numbers them, from 1.
    static const std::array<PlayerSkin, COUNT> SKINS;
};

inline constexpr std::array<PlayerSkin, PlayerSkin::COUNT> PlayerSkin::SKINS = {{
    {"default", {"puffet", "vaviz"}, nullptr},
    {"8bit", {"8bitPuffet", "8bitVaviz"}, "HIDDEN_ITEMS_WORLD_1"},
    {"robokiwi", {"RobotPuffet", "RobotVaviz"}, "HIDDEN_ITEMS_WORLD_2"},
    {"dropbear", {"DropbearPuffet", "DropbearVaviz"}, "HIDDEN_ITEMS_WORLD_3"},
    {"pants", {"PantsPuffet", "PantsVaviz"}, "HIDDEN_ITEMS_WORLD_4"},
    {"gold", {"GoldPuffet", "GoldVaviz"}, "HIDDEN_ITEMS_WORLD_5"},
}};

} // namespace puffet
