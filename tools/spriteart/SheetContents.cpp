#include "SheetContents.h"

#include "BlockArt.h"
#include "CharacterFrames.h"
#include "FrontendArt.h"
#include "ObjectFrames.h"
#include "PropArt.h"
#include "Recipes.h"

namespace spriteart {
namespace {

void append(FrameList& to, FrameList&& more) {
    for (Frame& f : more) to.push_back(std::move(f));
}

} // namespace

SheetContents drawSheetContents(const std::string& recipeDir, const std::string& fontPath) {
    SheetContents contents;
    RecipeBook characters = RecipeBook::load(recipeDir + "/characters.json");
    for (const auto& [name, entry] : characters.entries())
        append(contents.animFrames, characterFrames(name, CharacterLook::from(entry)));
    RecipeBook blocks = RecipeBook::load(recipeDir + "/blocks.json");
    RecipeBook palette = RecipeBook::load(recipeDir + "/palette.json");
    contents.mainFrames = blockTemplates(blocks, palette);
    append(contents.mainFrames, propPictures(palette, characters));
    append(contents.animFrames, objectFrames(palette));
    append(contents.mainFrames,
           frontendPictures(RecipeBook::load(recipeDir + "/frontend.json"), characters, GameFont(fontPath)));
    return contents;
}

} // namespace spriteart
