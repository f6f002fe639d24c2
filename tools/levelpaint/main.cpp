// levelpaint: repaints the tile layers of level maps from their objects, in place, each with the
// family of its world, told by the file's name (world3_level07.tmx is the desert's).
//
//   levelpaint map.tmx...
#include "levelpaint/Families.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: levelpaint map.tmx...\n";
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        try {
            const levelpaint::Family family =
                levelpaint::familyForMap(std::filesystem::path(argv[i]).stem().string());
            const std::string painted = levelpaint::paintMap(text.str(), family);
            std::ofstream(argv[i], std::ios::binary) << painted;
        } catch (const std::exception& e) {
            std::cerr << "levelpaint: " << argv[i] << ": " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}
