// tileart render RECIPE DATADIR: draws every tileset of a recipe into DATADIR/tilesets/<name>_32.png
//   and every background into DATADIR/backgrounds/<name>.png.
// tileart contact OUT.png TITLE IMAGE...: a labelled contact sheet of PNG images.
#include "Backgrounds.h"
#include "ContactSheet.h"
#include "Recipe.h"
#include "TileStyle.h"
#include "TilesetPainter.h"

#include <cairo.h>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <iostream>
#include <thread>
#include <vector>

namespace {

void render(const std::string& recipePath, const std::filesystem::path& dataDir) {
    tileart::Recipe recipe = tileart::Recipe::read(recipePath);
    std::filesystem::create_directories(dataDir / "tilesets");
    std::filesystem::create_directories(dataDir / "backgrounds");
    std::vector<std::thread> workers;
    std::vector<std::string> errors(recipe.sections.size());
    // One thread per picture: a world's backgrounds take longest and draw beside its tilesets.
    for (size_t i = 0; i < recipe.sections.size(); ++i)
        workers.emplace_back([&, i] {
            const tileart::Section& section = recipe.sections[i];
            try {
                if (section.kind == "background")
                    tileart::paintBackground(section, recipe,
                                             (dataDir / "backgrounds" / (section.name + ".png")).string());
                else
                    tileart::paintTileset(tileart::TileStyle::from(section, recipe),
                                          (dataDir / "tilesets" / (section.name + "_32.png")).string());
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        });
    for (std::thread& t : workers)
        t.join();
    for (const std::string& e : errors)
        if (!e.empty()) throw std::runtime_error(recipePath + ": " + e);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "render") {
            render(args[1], args[2]);
            return 0;
        }
        if (args.size() >= 3 && args[0] == "contact") {
            tileart::writeContactSheet(args[2], {args.begin() + 3, args.end()}, args[1]);
            // The labels' font caches live until exit; release them so leak checks stay quiet.
            cairo_debug_reset_static_data();
            FcFini();
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "tileart: " << e.what() << "\n";
        return 1;
    }
    std::cerr << "usage: tileart render RECIPE DATADIR | tileart contact OUT.png TITLE IMAGE...\n";
    return 2;
}
