// spriteart build RECIPES OUTDIR FONT: draws the sprite sheets and atlases the game loads
//   (spriteSheet32.png + sprites32.xml, animSheet32.png + animSprites32.xml) from the recipes.
// spriteart preview SHEET.png ATLAS.xml OUTDIR STEM [prefix|size]: writes labelled contact sheets
//   of a built atlas, grouped by name prefix (the default) or by template and single picture.
#include "ContactSheet.h"
#include "SheetContents.h"
#include "SheetPacker.h"

#include <cairo.h>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <iostream>

namespace {

constexpr int PADDING = 2;

void build(const std::filesystem::path& recipes, const std::filesystem::path& out, const std::string& font) {
    std::filesystem::create_directories(out);
    spriteart::SheetContents contents = spriteart::drawSheetContents(recipes.string(), font);
    auto main = spriteart::PackedSheet::pack(contents.mainFrames, 1024, PADDING, false);
    main.writePng((out / "spriteSheet32.png").string());
    main.writeAtlas((out / "sprites32.xml").string(), "spriteSheet32.png", {});
    auto anim = spriteart::PackedSheet::pack(contents.animFrames, 2048, PADDING, true);
    anim.writePng((out / "animSheet32.png").string());
    anim.writeAtlas((out / "animSprites32.xml").string(), "animSheet32.png", contents.animAliases);
    std::cout << "spriteart: main sheet " << main.width() << "x" << main.height() << " ("
              << contents.mainFrames.size() << " regions), animation sheet " << anim.width() << "x"
              << anim.height() << " (" << contents.animFrames.size() << " frames)\n";
}

} // namespace

int main(int argc, char** argv) {
    try {
        std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "build" && argc == 5) {
            build(argv[2], argv[3], argv[4]);
        } else if (mode == "preview" && (argc == 6 || argc == 7)) {
            auto grouping = argc == 7 && std::string(argv[6]) == "size" ? spriteart::Grouping::BySize
                                                                        : spriteart::Grouping::ByPrefix;
            int pages = spriteart::writeContactSheets(argv[2], argv[3], argv[4], argv[5], grouping);
            std::string showcase = std::string(argv[4]) + "/" + argv[5] + "_characters.png";
            if (spriteart::writeCharacterShowcase(argv[2], argv[3], showcase)) ++pages;
            std::cout << "spriteart: " << pages << " contact sheets of " << argv[3] << " in " << argv[4]
                      << "\n";
            // The labels load fonts; hand their caches back so leak checks see a clean exit.
            cairo_debug_reset_static_data();
            FcFini();
        } else {
            std::cerr << "usage: spriteart build RECIPES OUTDIR FONT\n"
                         "       spriteart preview SHEET.png ATLAS.xml OUTDIR STEM [prefix|size]\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "spriteart: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
