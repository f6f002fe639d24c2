/*
 * Gathers the pictures for both sheets into one SheetContents, reading the recipe files from one
 * directory. Character and object frames go to the animation list; blocks, props, hugs, front-end
 * pictures and palette icons go to the main list. The order of the calls matters, because the
 * first main frame gets the sheet's corner and the icons are made from the lists built before
 * them.
 */
#include "SheetContents.h"

#include "BlockArt.h"
#include "CharacterFrames.h"
#include "FrontendArt.h"
#include "HugArt.h"
#include "ObjectFrames.h"
#include "PaletteIcons.h"
#include "PropArt.h"
#include "Recipes.h"

namespace spriteart {
namespace {

void append(FrameList& to, FrameList&& more) {
    for (Frame& f : more)
        to.push_back(std::move(f));
}

// The mirrored partner and the walking character redraw one frame at a time under
// "newPlayers/<hero>_" names; they show the heroes' own frames.
void addPartnerAliases(SheetContents& contents) {
    // Gives 25 aliases per hero: five for each of four directions, plus die1 to die5. For example,
    // newPlayers/puffet_upStandW points to puffet_upStandW, which must be a drawn animation frame
    // or writeAtlas throws.
    for (const std::string hero : {"puffet", "vaviz"}) {
        std::vector<std::string> frames;
        for (const char* d : {"up", "down", "left", "right"}) {
            for (char g : std::string("WASD"))
                frames.push_back(std::string(d) + "Stand" + g);
            frames.push_back(std::string(d) + "1");
        }
        for (int i = 1; i <= 5; ++i)
            frames.push_back("die" + std::to_string(i));
        for (const std::string& f : frames)
            contents.animAliases.push_back({"newPlayers/" + hero + "_" + f, hero + "_" + f});
    }
}

} // namespace

SheetContents drawSheetContents(const std::string& recipeDir, const std::string& fontPath) {
    SheetContents contents;
    RecipeBook characters = RecipeBook::load(recipeDir + "/characters.json");
    // The entries come sorted by name from a std::map, so frame order does not follow the order in
    // the file.
    for (const auto& [name, entry] : characters.entries())
        append(contents.animFrames, characterFrames(name, CharacterLook::from(entry)));
    RecipeBook blocks = RecipeBook::load(recipeDir + "/blocks.json");
    RecipeBook palette = RecipeBook::load(recipeDir + "/palette.json");
    contents.mainFrames = blockTemplates(blocks, palette);
    append(contents.mainFrames, propPictures(palette, characters));
    append(contents.mainFrames, hugFrames(characters));
    append(contents.animFrames, objectFrames(palette));
    append(contents.mainFrames, frontendPictures(RecipeBook::load(recipeDir + "/frontend.json"), characters,
                                                 palette, GameFont(fontPath)));
    // Must stay after the other append calls, as the icons are handed both finished frame lists.
    append(contents.mainFrames, paletteIcons(RecipeBook::load(recipeDir + "/editor.json"),
                                             contents.mainFrames, contents.animFrames));
    addPartnerAliases(contents);
    return contents;
}

} // namespace spriteart
