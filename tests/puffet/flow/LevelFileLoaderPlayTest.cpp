/*
 * Hands files to the loader and checks whether the running game changes. One small room is written
 * both as a Tiled map and as a level document, so both formats are expected to lead to the same
 * result: a stage with a player in it. The fixture opens the title first, and the tests return to
 * it or compare against it to tell a loaded level from none.
 */
#include "puffet/PuffetLoader.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/menus/Start.h"
#include "puffet/players/Player.h"
#include "support/AsciiMap.h"
#include "support/HeadlessGame.h"
#include "zarn2D/Z2dDocument.h"

#include <fstream>

// A level file the player picks: a Tiled map or a level document plays in the real game under the
// file's name; anything else leaves the game as it was.
namespace {

using namespace puffet;

// 0 #####
// 1 #P..#
// 2 #####
const std::vector<std::string> ROOM = {"#####", "#P..#", "#####"};
// The dot has no entry because empty tiles place nothing. Another character in ROOM needs one
// here, since roomDocument looks it up with at, which throws when it is missing.
const std::map<char, std::string> LEGEND = {{'#', "puffet.blocks.Wall"}, {'P', "puffet.players.Player"}};

std::string roomDocument() {
    zarn::Z2dDocument document;
    // The 5 and 3 are the width and height of ROOM in tiles and have to follow any change to it.
    document.meta = {"room", "puffet.base.PuffetStage", 5, 3};
    // Each object's position is its column and row, counted from 0. The player in the second row's
    // second column is placed at x 1, y 1.
    for (size_t y = 0; y < ROOM.size(); ++y)
        for (size_t x = 0; x < ROOM[y].size(); ++x)
            if (ROOM[y][x] != '.')
                document.objects.push_back({LEGEND.at(ROOM[y][x]), double(x), double(y), 1, 1, {}});
    return document.toXml();
}

class LevelFileLoaderPlayTest : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        game->start();
        play(200);
        game->showMenu("start");
        runtime.advance(500);
    }
    std::filesystem::path writeFile(const std::string& name, const std::string& contents) {
        const auto path = temp.path / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned. Binary mode keeps the line ends as they are.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    // Looks for a player among the stage's bodies, since a stage alone would not show that the
    // file's contents were read. Without a stage the answer is false.
    bool playsACharacter() const {
        const PuffetStage* stage = game->stage();
        if (!stage) return false;
        for (const auto& body : stage->objArray)
            if (dynamic_cast<players::Player*>(body.get())) return true;
        return false;
    }
};

TEST_F(LevelFileLoaderPlayTest, AChosenMapOrLevelDocumentPlaysUnderTheFilesName) {
    for (const auto& [name, contents] :
         {std::pair{"room.tmx", asciiMap(ROOM, LEGEND)}, std::pair{"room.z2d", roomDocument()}}) {
        game->loader.selected_map(writeFile(name, contents));
        runtime.advance(4000);
        EXPECT_TRUE(playsACharacter()) << name;
        EXPECT_EQ(game->levelname, name);
        // The title is shown between the two files, so the second cannot pass on the stage left by
        // the first.
        game->showMenu("start");
        runtime.advance(500);
    }
}

TEST_F(LevelFileLoaderPlayTest, AnotherExtensionABrokenDocumentOrAnUnreadableFileChangesNothing) {
    // Kept to compare by address at the end, which tells the untouched title from a new one opened
    // in its place.
    auto* title = shown<menus::Start>();
    ASSERT_NE(title, nullptr);
    // The contents are a good map, so only the extension can be the reason for refusing it. The
    // next two have a fitting extension and damaged contents, and the last names a file that was
    // never written.
    game->loader.selected_map(writeFile("room.xml", asciiMap(ROOM, LEGEND)));
    game->loader.selected_map(writeFile("broken.tmx", asciiMap(ROOM, LEGEND).substr(0, 200)));
    game->loader.selected_map(writeFile("broken.z2d", "<data><meta ref=\"x\"/>"));
    game->loader.selected_map(temp.path / "missing.tmx");
    runtime.advance(500);
    EXPECT_EQ(game->stage(), nullptr);
    EXPECT_EQ(shown<menus::Start>(), title);
}

} // namespace
