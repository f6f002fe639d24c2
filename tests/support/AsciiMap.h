#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// The text of a Tiled map drawn as rows of characters, one 32 px tile each: '.' is empty, any other
// character is one level object of the type the legend names for it. The map has no tile layers, so
// small level-play fixtures can sit beside the test that reads them.
inline std::string asciiMap(const std::vector<std::string>& rows, const std::map<char, std::string>& legend) {
    constexpr int T = 32;
    size_t width = 0;
    for (const std::string& row : rows)
        width = std::max(width, row.size());
    std::string objects;
    int id = 1;
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            if (c == '.') continue;
            const auto type = legend.find(c);
            if (type == legend.end()) throw std::invalid_argument(std::string("no legend for '") + c + "'");
            objects += "  <object id=\"" + std::to_string(id++) + "\" type=\"" + type->second + "\" x=\"" +
                       std::to_string(int(x) * T) + "\" y=\"" + std::to_string(int(y) * T) +
                       "\" width=\"32\" height=\"32\"/>\n";
        }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(rows.size()) +
           "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
           " <objectgroup id=\"1\" name=\"Object Layer 1\">\n" +
           objects + " </objectgroup>\n</map>\n";
}
