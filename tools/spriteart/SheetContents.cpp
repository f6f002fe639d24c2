#include "SheetContents.h"

#include "CharacterFrames.h"
#include "Recipes.h"

namespace spriteart {
namespace {

void append(FrameList& to, FrameList&& more) {
    for (Frame& f : more) to.push_back(std::move(f));
}

} // namespace

SheetContents drawSheetContents(const std::string& recipeDir) {
    SheetContents contents;
    RecipeBook characters = RecipeBook::load(recipeDir + "/characters.json");
    for (const auto& [name, entry] : characters.entries())
        append(contents.animFrames, characterFrames(name, CharacterLook::from(entry)));
    contents.mainFrames.push_back({"FourDir", std::make_shared<Canvas>(128, 128)});
    return contents;
}

} // namespace spriteart
