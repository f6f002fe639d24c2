// tilepreview MAP.tmx DATADIR BACKGROUND OUT.png: draws the map's tile layers with the game's renderer,
// taking each tileset from DATADIR/tilesets/<name>_32.png, over the middle of
// DATADIR/backgrounds/<BACKGROUND>.png, and writes the picture. Fails when any cell cannot be drawn.
#include "platform/BitmapData.h"
#include "platform/WholeFile.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/rendering/Render.h"

#include <filesystem>
#include <iostream>

using platform::BitmapData;
using zarn::rendering::Render;

namespace {

// Turns the empty optional of a failed read into an exception, so main's catch reports the path
// and exits with 1.
std::string readText(const std::string& path) {
    std::optional<std::string> text = platform::WholeFile::read(path);
    if (!text) throw std::runtime_error("cannot read " + path);
    return std::move(*text);
}

} // namespace

// Exit code 2 means a wrong argument count, 1 an exception or at least one reported problem, and 0
// a complete picture.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: tilepreview MAP.tmx DATADIR BACKGROUND OUT.png\n";
        return 2;
    }
    try {
        const std::filesystem::path data = argv[2];
        zarn::TmxProfile map = zarn::TmxProfile::parse(readText(argv[1]));
        Render::defaultTileSize = 32;
        // Only ".png" is appended here, so assetName must already carry the _32 suffix: "cave_32"
        // loads tilesets/cave_32.png.
        auto tilesets = [&](const std::string& assetName) {
            return BitmapData::loadPNG((data / "tilesets" / (assetName + ".png")).string());
        };
        // Collects drawing problems instead of stopping at the first; they are printed after the
        // picture is saved.
        std::vector<std::string> problems;
        auto art = Render::fullTmxBmp(map, tilesets, nullptr, &problems);
        if (!art) throw std::runtime_error(std::string(argv[1]) + " has no tile layer");
        auto background =
            BitmapData::loadPNG((data / "backgrounds" / (std::string(argv[3]) + ".png")).string());
        if (!background) throw std::runtime_error(std::string("no background ") + argv[3]);
        const BitmapData& tiles = *art->bitmapData;
        BitmapData picture(tiles.width(), tiles.height(), false, 0xFF000000u);
        // Centres a map-sized window on the background: 1000 pixels of background under 640 of map
        // start at x = 180. An odd difference gives a half-pixel origin.
        platform::Rectangle middle{(background->width() - tiles.width()) / 2.0,
                                   (background->height() - tiles.height()) / 2.0, double(tiles.width()),
                                   double(tiles.height())};
        // The background goes in first because the tiles are drawn over it at the same origin.
        Render::writeBmd(*background, middle, picture, 0, 0);
        Render::writeBmd(tiles, tiles.rect(), picture, 0, 0);
        if (!picture.savePNG(argv[4])) throw std::runtime_error(std::string("cannot write ") + argv[4]);
        for (const std::string& problem : problems)
            std::cerr << argv[1] << ": " << problem << "\n";
        // The picture is already on disk here, so a failing run still leaves an image to inspect.
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "tilepreview: " << e.what() << "\n";
        return 1;
    }
}
