#pragma once

// The two auto-tiling layouts of our tilesets, shared by the tool that draws the sheets and the tool
// that paints maps with them. Each entry is the 8-bit neighbour code the tile at that row and column
// answers (north 1, north-east 2, east 4, south-east 8, south 16, south-west 32, west 64, north-west
// 128; a diagonal counts only with both of its sides). The fully surrounded code has several looks,
// "255a" to "255c"; "256" is never painted, so it holds a fourth look for drawing by hand.
namespace common {

// 10 x 5: the wall auto-painter's sheet.
inline constexpr const char* BLOB[5][10] = {
    {"16", "28", "124", "112", "20", "84", "80", "247", "215", "223"},
    {"17", "31", "255a", "241", "21", "0", "81", "245", "85", "95"},
    {"1", "7", "199", "193", "5", "69", "65", "253", "125", "127"},
    {"255b", "4", "68", "64", "116", "209", "23", "92", "213", "87"},
    {"256", "255c", "221", "119", "29", "71", "197", "113", "117", "93"},
};

// 7 x 7: the same codes grouped for painting by hand: a solid 3 x 3 block, a vertical and a horizontal
// strip, a ring of thin walls, the four inside corners around a one-tile hole, then the rarer mixed
// corners.
inline constexpr const char* BLOB7[7][7] = {
    {"28", "124", "112", "16", "20", "84", "80"},      {"31", "255a", "241", "17", "21", "85", "81"},
    {"7", "199", "193", "1", "5", "69", "65"},         {"4", "68", "64", "0", "247", "223", "255b"},
    {"215", "125", "245", "95", "253", "127", "255c"}, {"221", "119", "116", "29", "92", "23", "209"},
    {"213", "87", "117", "93", "197", "113", "71"},
};

} // namespace common
