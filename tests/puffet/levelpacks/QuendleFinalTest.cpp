/*
 * Checks the level pack from two sides. One fixture reads the shared pack() instance and compares
 * its built-in tables of worlds, levels, tilesets and music with expected values. The other builds
 * a pack over a temporary folder, writes files there and follows a member name to a document,
 * picture, music path or list of map problems. The pack keeps background pictures between calls,
 * so several tests compare pointers as well as contents. Config::demoMode is global and changes
 * what worlds() returns, so it has to be false again after each test.
 */
#include "puffet/levelpacks/QuendleFinal.h"

#include "platform/BitmapData.h"
#include "platform/TempFolder.h"
#include "puffet/Config.h"
#include "puffet/base/FakeKeyRoutingHost.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/levelpacks/QuendleFinal_PuffetMaker.h"
#include "zarn2D/ZarnCore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using puffet::Config;
using puffet::PuffetKeyController;
using puffet::levelpacks::QuendleFinal;
using puffet::levelpacks::QuendleFinal_PuffetMaker;

namespace {

// Reads the process-wide pack, so tests here must not depend on files in its data folder; they
// check tables and names that find nothing.
class QuendleFinalTest : public testing::Test {
protected:
    // Resetting here instead of in the test bodies also covers a test that leaves early at a
    // failed ASSERT. Otherwise the next test would start with one world instead of five.
    void TearDown() override { Config::demoMode = false; }

    const QuendleFinal& pack = QuendleFinal::pack();
};

// The same pack reference is read before, during and after demo mode, so a list of worlds cached
// at the first call would fail here.
TEST_F(QuendleFinalTest, WorldsFollowDemoModeAtEveryRead) {
    EXPECT_EQ(pack.worlds().size(), 5u);
    Config::demoMode = true;
    // An ASSERT, because the next check indexes element 0.
    ASSERT_EQ(pack.worlds().size(), 1u);
    // The demo world plays five of the first world's maps. Index 1 is therefore world1_level08
    // here and world1_level02 once the mode is off again.
    EXPECT_EQ(pack.worlds()[0].levels,
              (std::vector<std::string>{"world1_level01", "world1_level08", "world1_level10",
                                        "world1_level12", "world1_level13"}));
    // The second pack follows the same global flag.
    EXPECT_EQ(QuendleFinal_PuffetMaker::pack().worlds().size(), 1u);
    Config::demoMode = false;
    EXPECT_EQ(pack.worlds().size(), 5u);
    EXPECT_EQ(pack.worlds()[0].levels[1], "world1_level02");
}

TEST_F(QuendleFinalTest, TheDemoCheatKeySwitchesTheWorldsAtOnce) {
    // The host lives on this test's stack, so the static core pointer is set for the key press and
    // cleared again before the function returns.
    FakeKeyRoutingHost core;
    PuffetKeyController::core = &core;
    Config::cheatsEnabled = true;
    PuffetKeyController::_keyDown(Config::gameKey_demoToggle);
    PuffetKeyController::core = nullptr;
    PuffetKeyController::reset();
    Config::cheatsEnabled = false;
    // The key toggles the flag, so a single world proves the switch only because demo mode was off
    // at the start, which TearDown ensures for this fixture.
    EXPECT_EQ(pack.worlds().size(), 1u);
}

TEST_F(QuendleFinalTest, TheMainPackIsTheOnlyGame) {
    // Compares addresses: the list must hold this very instance and no second entry, so the puffet
    // maker's pack is not in it.
    EXPECT_EQ(Config::games, std::vector<const zarn::LevelPack*>{&pack});
}

TEST_F(QuendleFinalTest, WorldRecords) {
    struct Row {
        const char* name;
        uint32_t bgColor;
        const char* theme;
        const char* background;
    };
    // The theme gives the track names, not the background: "castle" goes with bg_ice and yields
    // TAcastle1, TAcastle2, TBcastle1 and TBcastle2.
    const Row table[] = {{"THE FOREST", 0xA6CFE0, "forest", "bg_forest"},
                         {"FROZEN WOODS", 0x31434D, "castle", "bg_ice"},
                         {"DESERT", 0x8482C0, "temple", "bg_temple"},
                         {"LABORATORY", 0x332E4A, "lab", "bg_science"},
                         {"THE END", 0x000001, "space", "bg_space"}};
    for (size_t w = 0; w < 5; ++w) {
        // worlds_full is the full table itself and is read without going through worlds(), the
        // call that follows demo mode.
        const zarn::WorldRecord& world = pack.worlds_full[w];
        const std::string theme = table[w].theme;
        EXPECT_EQ(world.name, table[w].name);
        EXPECT_EQ(world.bgColor, table[w].bgColor);
        EXPECT_EQ(world.background, table[w].background);
        // Two fields share the track ending in 1; the enemies' track ends in 2. The prefix TA or
        // TB tells the two characters' music apart.
        EXPECT_EQ(world.music, "TA" + theme + "1");
        EXPECT_EQ(world.music_puffet_stripped, "TA" + theme + "1");
        EXPECT_EQ(world.music_puffet_enemies, "TA" + theme + "2");
        EXPECT_EQ(world.music_vaviz_stripped, "TB" + theme + "1");
        EXPECT_EQ(world.music_vaviz_enemies, "TB" + theme + "2");
        // An ASSERT, because front() on an empty list is undefined.
        ASSERT_EQ(world.levels.size(), 20u);
        EXPECT_EQ(world.levels.front(), "world" + std::to_string(w + 1) + "_level01");
    }
    // The demo's world is a record of its own, so its name, music and background are checked apart
    // from the table above.
    const zarn::WorldRecord& demo = pack.demo1;
    EXPECT_EQ(demo.name, "THE FOREST");
    EXPECT_EQ(demo.music_vaviz_enemies, "TBforest2");
    EXPECT_EQ(demo.background, "bg_forest");
}

TEST_F(QuendleFinalTest, TheLaboratorysListSkipsTheMapsItDoesNotPlay) {
    std::vector<std::string> expected;
    // Twenty numbers, like the other worlds, but 9, 11 to 19 and 27 are left out. Numbers below 10
    // get a leading zero: 8 gives world4_level08 and 10 gives world4_level10.
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31})
        expected.push_back("world4_level" + std::string(level < 10 ? "0" : "") + std::to_string(level));
    EXPECT_EQ(pack.world4_levels, expected);
    EXPECT_EQ(pack.world5_levels.back(), "world5_level20");
}

TEST_F(QuendleFinalTest, MemberTablesHoldWhatTheMapsNeed) {
    // The five worlds list 5 x 20 = 100 levels, so ten members are held without being listed;
    // world4_level09 is one of them.
    EXPECT_EQ(pack.levelMapMembers.size(), 110u);
    EXPECT_TRUE(pack.levelMapMembers.contains("world4_level09")) << "held but in no list";
    EXPECT_FALSE(pack.levelMapMembers.contains("world4_level27"));
    // Each listed level must be a member, since a name outside the table finds no document even if
    // its file exists.
    for (const auto& world : pack.worlds_full)
        for (const auto& level : world.levels)
            EXPECT_TRUE(pack.levelMapMembers.contains(level)) << level;
    EXPECT_EQ(pack.tilesetNames.size(), 122u);
    EXPECT_TRUE(pack.tilesetNames.contains("forest_dirt"));
    EXPECT_TRUE(pack.tilesetNames.contains("general_Shadows2"));
    EXPECT_TRUE(pack.tilesetNames.contains("templates"));
    // Five themes, two prefixes and two endings make 5 x 2 x 2 = 20 tracks. The loop below leaves
    // out music_puffet_stripped, which WorldRecords shows to equal music.
    EXPECT_EQ(pack.musicMembers.size(), 20u);
    for (const auto& world : pack.worlds_full)
        for (const auto* track : {&world.music, &world.music_puffet_enemies, &world.music_vaviz_stripped,
                                  &world.music_vaviz_enemies})
            EXPECT_TRUE(pack.musicMembers.contains(*track)) << *track;
}

TEST_F(QuendleFinalTest, SaveKeysOfTheTwoPacksDifferOnlyByName) {
    // The key comes from the class name in lower case. Renaming either class would change it, and
    // the two must stay different although the packs share levels and data folder.
    EXPECT_EQ(zarn::ZarnCore::refToString(pack.className()), "quendlefinal");
    const auto& twin = QuendleFinal_PuffetMaker::pack();
    EXPECT_EQ(zarn::ZarnCore::refToString(twin.className()), "quendlefinal_puffetmaker");
    EXPECT_EQ(twin.worlds_full[3].levels, pack.worlds_full[3].levels);
    EXPECT_EQ(twin.dataFolder, pack.dataFolder);
}

TEST_F(QuendleFinalTest, NamesThePackDoesNotHoldLookUpAsNothing) {
    // A document name must match a member exactly: a suffix, a folder part, a step to a parent
    // folder or the number left out of world 4 all find nothing.
    for (const char* name : {"world1_level01_tmx", "world4_level27", "nothing", "", "../world1_level01",
                             "levels/world1_level01"})
        EXPECT_FALSE(pack.document(name)) << name;
    // A tileset picture needs both a known tileset name and the ending _32, so the bare name and
    // _16 fail, and so does lava_32.
    for (const char* name :
         {"forest_dirt", "forest_dirt_16", "lava_32", "bg_moon", "../tilesets/forest_dirt_32"})
        EXPECT_FALSE(pack.image(name)) << name;
    // Music names are limited to the member table too, and each theme's tracks end at 2.
    EXPECT_FALSE(pack.musicFile("title_main"));
    EXPECT_FALSE(pack.musicFile("TAforest3"));
}

// A pack over a data folder of its own, holding only what each test writes into it.
class PackFolderTest : public testing::Test {
protected:
    // Creates the parent folder first, because the temporary folder starts without levels, audio
    // and the like. The unnamed stream closes at the end of its statement, so the text is on disk
    // before the pack reads it.
    void write(const std::string& relativePath, const std::string& text) {
        const auto path = folder.path / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void writeImage(const std::string& relativePath, const platform::BitmapData& image) {
        const auto path = folder.path / relativePath;
        std::filesystem::create_directories(path.parent_path());
        // A failed ASSERT leaves this helper only, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(image.savePNG(path.string()));
    }
    // Builds a map of 2 x 2 tiles without tile layers, enough for the checks of tile size, tileset
    // names and object types. The size is used for both width and height.
    static std::string map(const std::string& tilesets, const std::string& objects, int tileSize = 32) {
        const std::string size = std::to_string(tileSize);
        return "<map version=\"1.0\" orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"" +
               size + "\" tileheight=\"" + size + "\">" + tilesets + "<objectgroup name=\"Object Layer 1\">" +
               objects + "</objectgroup></map>";
    }
    // The picture is 320 x 160 pixels, so at 32 pixels a tile it holds 10 x 5 = 50 tiles. A
    // tileset starting at 1 takes ids 1 to 50, and the next one starts at 51.
    static std::string tileset(const std::string& name, int firstgid) {
        return "<tileset firstgid=\"" + std::to_string(firstgid) + "\" name=\"" + name +
               "\" tilewidth=\"32\" tileheight=\"32\"><image source=\"../assets/" + name +
               ".png\" width=\"320\" height=\"160\"/></tileset>";
    }
    static std::string object(const std::string& type) {
        return "<object id=\"1\" type=\"" + type + "\" x=\"0\" y=\"32\" width=\"32\" height=\"32\"/>";
    }
    // Takes the place of the stage's factory with just two known types, so these tests do not
    // depend on the real registry.
    static bool knownType(std::string_view type) {
        return type == "puffet.blocks.Wall" || type == "puffet.puzzles.Star";
    }

    // Must stay declared before the pack: members are built in this order and destroyed in
    // reverse, so the path exists when the pack takes it and the folder outlives the pack.
    TempFolder folder;
    QuendleFinal pack{folder.path.string()};
};

TEST_F(PackFolderTest, MembersAreTheDataFoldersFilesByName) {
    const std::string text = map(tileset("forest_dirt", 1), object("puffet.blocks.Wall"));
    write("levels/world1_level01.tmx", text);
    write("levels/world9_level01.tmx", text); // not a member: never found
    writeImage("tilesets/forest_dirt_32.png", platform::BitmapData(320, 160, true, 0xFF00FF00));
    writeImage("backgrounds/bg_ice.png", platform::BitmapData(64, 48));
    write("audio/TBspace2.ogg", "not checked here");

    EXPECT_EQ(pack.document("world1_level01"), text);
    EXPECT_FALSE(pack.document("world9_level01"));
    EXPECT_FALSE(pack.document("world1_level02")) << "a map still to come";
    const auto tiles = pack.image("forest_dirt_32");
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->getPixel32(5, 5), 0xFF00FF00u);
    // Compares pointers: each call for a tileset picture gives a new bitmap, so one user may
    // dispose of it without harming another.
    EXPECT_NE(pack.image("forest_dirt_32"), tiles) << "decoded afresh for each use";
    const auto ice = pack.image("bg_ice");
    ASSERT_TRUE(ice);
    EXPECT_EQ(ice->width(), 64);
    EXPECT_EQ(pack.image("bg_ice"), ice) << "a world picture is shared while it is whole";
    // Disposing of a shared background affects whoever holds it. The pack has to notice that its
    // kept copy is no longer whole and read the file again.
    ice->dispose();
    ASSERT_TRUE(pack.image("bg_ice"));
    EXPECT_EQ(pack.image("bg_ice")->width(), 64) << "decoded anew once disposed";
    EXPECT_FALSE(pack.image("bg_space"));
    // Music is handed out as a path, without checking the contents; the file here is plain text.
    EXPECT_EQ(pack.musicFile("TBspace2"), (folder.path / "audio/TBspace2.ogg").string());
    EXPECT_FALSE(pack.musicFile("TBspace1"));
}

TEST_F(PackFolderTest, APreparedWorldPictureIsTheOneImageHandsOut) {
    writeImage("backgrounds/bg_ice.png", platform::BitmapData(64, 48, true, 0xFF0000FF));
    writeImage("backgrounds/bg_forest.png", platform::BitmapData(32, 16, true, 0xFF00FF00));
    writeImage("tilesets/forest_dirt_32.png", platform::BitmapData(320, 160, true, 0xFFFF0000));
    // Two backgrounds are prepared in a row and the earlier is asked for first, so it must still
    // come out right. Each picture has its own width and colour, so a mix-up would show.
    pack.prepareImage("bg_ice");
    pack.prepareImage("bg_forest");      // the later one is the one coming
    pack.prepareImage("forest_dirt_32"); // not a world picture: nothing to prepare
    struct Case {
        const char* member;
        int width;
        uint32_t pixel;
    };
    for (const Case& c : {Case{"bg_ice", 64, 0xFF0000FF}, Case{"bg_forest", 32, 0xFF00FF00},
                          Case{"forest_dirt_32", 320, 0xFFFF0000}}) {
        const auto picture = pack.image(c.member);
        ASSERT_TRUE(picture) << c.member;
        EXPECT_EQ(picture->width(), c.width) << c.member;
        EXPECT_EQ(picture->getPixel32(3, 3), c.pixel) << c.member;
    }
    const auto forest = pack.image("bg_forest");
    pack.prepareImage("bg_forest");
    EXPECT_EQ(pack.image("bg_forest"), forest) << "a kept picture is not decoded again";
    // Preparing a missing file must pass quietly; the later request then finds nothing.
    pack.prepareImage("bg_space"); // not in the folder
    EXPECT_FALSE(pack.image("bg_space"));
}

// A world picture is handed out without waiting only once it is decoded: kept, or its worker done.
TEST_F(PackFolderTest, ADecodedWorldPictureIsHandedOutWithoutWaiting) {
    writeImage("backgrounds/bg_ice.png", platform::BitmapData(64, 48, true, 0xFF0000FF));
    writeImage("backgrounds/bg_forest.png", platform::BitmapData(32, 16, true, 0xFF00FF00));
    // The file exists, but this call neither decodes it nor waits. A caller that gets nothing has
    // to prepare the picture and ask again later.
    EXPECT_FALSE(pack.decodedImage("bg_ice")) << "not decoded on the spot";
    pack.prepareImage("bg_ice");
    std::shared_ptr<platform::BitmapData> ice;
    while (!(ice = pack.decodedImage("bg_ice")))
        std::this_thread::yield(); // until the worker is done
    EXPECT_EQ(ice->getPixel32(3, 3), 0xFF0000FFu);
    // The worker's result becomes the kept picture, so both ways of asking return the same bitmap.
    EXPECT_EQ(pack.image("bg_ice"), ice);
    // Preparing one background does nothing for another. Once image() below has decoded this one,
    // it counts as kept.
    EXPECT_FALSE(pack.decodedImage("bg_forest"));
    const auto forest = pack.image("bg_forest");
    EXPECT_EQ(pack.decodedImage("bg_forest"), forest) << "the kept one";
    EXPECT_FALSE(pack.decodedImage("forest_dirt_32")) << "not a world picture";
}

TEST_F(PackFolderTest, ListedLevelsWithoutAMapAreReportedOnce) {
    // The folder is still empty, so all 5 x 20 listed levels are missing. The demo's five names
    // repeat names of world 1 and must not raise the count to 105.
    EXPECT_EQ(pack.levelsWithoutMap().size(), 100u) << "the demo's levels are world 1's";
    // This level is in world 1's list and in the demo's, yet one file takes away just one name:
    // 100 becomes 99.
    write("levels/world1_level08.tmx", map("", ""));
    write("levels/world4_level09.tmx", map("", "")); // in no list
    const auto missing = pack.levelsWithoutMap();
    EXPECT_EQ(missing.size(), 99u);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "world1_level08"), 0);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "world1_level10"), 1);
}

TEST_F(PackFolderTest, ABrokenMapSaysWhatIsWrong) {
    write("levels/world1_level01.tmx", map(tileset("forest_dirt", 1) + tileset("general_Shadows2", 51),
                                           object("puffet.blocks.Wall") + object("puffet.puzzles.Star")));
    // One unknown tileset and one unknown object type: both are reported in one call, tilesets
    // before objects.
    write("levels/world1_level02.tmx",
          map(tileset("forest_dirt", 1) + tileset("lava_rocks", 51), object("puffet.puzzles.Wormhole")));
    // The tag is cut off, so the text cannot be parsed. One message is expected, and only its
    // start is compared because the rest is the parser's wording.
    write("levels/world1_level03.tmx", "<map version=\"1.0\"");
    write("levels/world1_level04.tmx", map(tileset("forest_dirt", 1), "", 16));

    EXPECT_TRUE(pack.mapProblems("world1_level01", knownType).empty());
    EXPECT_TRUE(pack.mapProblems("world1_level05", knownType).empty()) << "no map yet is not a broken map";
    EXPECT_EQ(
        pack.mapProblems("world1_level02", knownType),
        (std::vector<std::string>{"world1_level02: tileset \"lava_rocks\" is not in the pack",
                                  "world1_level02: object type \"puffet.puzzles.Wormhole\" is not known"}));
    const auto unreadable = pack.mapProblems("world1_level03", knownType);
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_TRUE(unreadable[0].starts_with("world1_level03: ")) << unreadable[0];
    EXPECT_EQ(pack.mapProblems("world1_level04", knownType),
              std::vector<std::string>{"world1_level04: tiles are 16 x 16 pixels, not 32 x 32"});
    // A name outside the member table is a problem in itself, unlike a member without a file,
    // which gives an empty list above.
    EXPECT_EQ(pack.mapProblems("world6_level01", knownType),
              std::vector<std::string>{"world6_level01: no such level in the pack"});
}

} // namespace
