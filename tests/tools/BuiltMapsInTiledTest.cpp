// The built level maps as the map editor reads them: every tileset image they name is where they
// name it, and Tiled's own renderer draws their art as the game does.
#include "../platform/TempFolder.h"
#include "platform/BitmapData.h"
#include "platform/WholeFile.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/rendering/Render.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::BitmapData;

const fs::path DATA = QUENDLE_DATA_DIR;

// Gives an empty list when the levels have not been built, which the tests take as their cue to
// skip. Directory order is unspecified, so the paths are sorted to keep runs alike.
std::vector<fs::path> builtMaps() {
    std::vector<fs::path> maps;
    if (fs::is_directory(DATA / "levels"))
        for (const auto& entry : fs::directory_iterator(DATA / "levels"))
            if (entry.path().extension() == ".tmx") maps.push_back(entry.path());
    std::sort(maps.begin(), maps.end());
    return maps;
}

// The largest gap in any channel of any pixel; colours count only where either pixel shows.
int maxDifference(const BitmapData& a, const BitmapData& b) {
    // Channels differ by at most 255, so 256 fails any tolerance when the sizes do not match.
    if (a.width() != b.width() || a.height() != b.height()) return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            // Alpha is compared first, at shift 24. If both pixels are fully transparent the loop
            // stops there, because their hidden colours may differ without being seen. If just one
            // is transparent, all four channels count.
            const int channels = (p >> 24) == 0 && (q >> 24) == 0 ? 1 : 4;
            for (int i = 0; i < channels; ++i) {
                const int shift = 24 - 8 * i;
                worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            }
        }
    return worst;
}

// Draws the map with the game's own renderer, fetching each tileset image by name from the data
// folder. The result is null when the renderer returns no art.
std::shared_ptr<BitmapData> ourDrawing(const std::string& mapText) {
    const zarn::TmxProfile map = zarn::TmxProfile::parse(mapText);
    const auto art = zarn::rendering::Render::fullTmxBmp(map, [](const std::string& member) {
        return BitmapData::loadPNG((DATA / "tilesets" / (member + ".png")).string());
    });
    return art ? art->bitmapData : nullptr;
}

TEST(BuiltMapsInTiled, EveryTilesetImageIsWhereTheMapNamesIt) {
    const auto maps = builtMaps();
    if (maps.empty()) GTEST_SKIP() << "the level data is not built";
    for (const fs::path& map : maps) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(map.c_str())) << map;
        for (pugi::xml_node tileset : document.child("map").children("tileset")) {
            // The source is resolved against the map's own folder, as the editor does. A tileset
            // without an image gives an empty source, so the path names the folder itself and the
            // check fails.
            const fs::path image = map.parent_path() / tileset.child("image").attribute("source").value();
            EXPECT_TRUE(fs::is_regular_file(image)) << map.filename() << " names " << image;
        }
    }
}

TEST(BuiltMapsInTiled, TiledDrawsEveryPaintedMapAsTheGameDoes) {
    // The shell looks for the program first, so a machine without it skips the test rather than
    // failing it.
    if (std::system("command -v tmxrasterizer >/dev/null") != 0) GTEST_SKIP() << "Tiled is not installed";
    const auto maps = builtMaps();
    if (maps.empty()) GTEST_SKIP() << "the level data is not built";
    const TempFolder temp;
    for (const fs::path& map : maps) {
        const std::string text = platform::WholeFile::read(map.string()).value_or("");
        if (text.find("<layer") == std::string::npos) continue; // painted by the game itself
        const fs::path picture = temp.path / (map.stem().string() + ".png");
        // The offscreen platform lets the Qt program run without a display, and the temporary
        // folder serves as its runtime directory. The object layer is hidden because the
        // comparison is about the painted layers. The single quotes keep paths with spaces in one
        // piece.
        const std::string command =
            "XDG_RUNTIME_DIR='" + temp.path.string() +
            "' QT_QPA_PLATFORM=offscreen tmxrasterizer --hide-layer 'Object Layer 1' '" + map.string() +
            "' '" + picture.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << map.filename();
        const auto theirs = BitmapData::loadPNG(picture.string());
        const auto ours = ourDrawing(text);
        ASSERT_TRUE(theirs && ours) << map.filename();
        // One step per channel is allowed, as two renderers may round a blended colour
        // differently.
        EXPECT_LE(maxDifference(*ours, *theirs), 1) << map.filename();
    }
}

} // namespace
