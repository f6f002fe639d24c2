// The checker takes maps from anywhere: it says what is wrong with one, and a map's names never steer
// it to files outside the folders it was given.
#include "../platform/TempFolder.h"
#include "levelcheck/LevelReport.h"
#include "platform/BitmapData.h"
#include "platform/Runtime.h"
#include "puffet/base/HeadlessLevelHost.h"
#include "zarn2D/MemberName.h"

#include <fstream>
#include <gtest/gtest.h>

TEST(LevelCheckInput, AMapThatCannotBeReadIsToldWhy) {
    TempFolder temp;
    const std::filesystem::path map = temp.path / "broken.tmx";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(map) << R"(<map width="300" height="1" tilewidth="32" tileheight="32"/>)";
    std::string error;
    EXPECT_FALSE(levelcheck::LevelFile::read(map.string(), &error));
    EXPECT_NE(error.find("width 300"), std::string::npos) << error;
    // The error string still holds the message about the width, so the exact comparison below also
    // shows that a failed read replaces old text instead of adding to it.
    EXPECT_FALSE(levelcheck::LevelFile::read((temp.path / "absent.tmx").string(), &error));
    EXPECT_EQ(error, "cannot read the file");
}

TEST(LevelCheckInput, TilesetNamesThatLeaveTheImageFolderFindNoImage) {
    TempFolder temp;
    std::filesystem::create_directories(temp.path / "tilesets");
    ASSERT_TRUE(platform::BitmapData(2, 2).savePNG((temp.path / "tilesets" / "forest_32.png").string()));
    // This image does exist one step above the tileset folder, so a null for "../outside" means
    // the name was refused, not that no file was there.
    ASSERT_TRUE(platform::BitmapData(2, 2).savePNG((temp.path / "outside.png").string()));
    platform::Runtime runtime;
    puffet::HeadlessLevelHost host(runtime, (temp.path / "tilesets").string());
    EXPECT_NE(host.levelPackImage("forest_32"), nullptr);
    for (const char* name : {"../outside", "..", "a/../../outside", "sub\\name", ""})
        EXPECT_EQ(host.levelPackImage(name), nullptr) << name;

    for (const char* name : {"forest_32", "world1_level01", "a.b-c"})
        EXPECT_TRUE(zarn::isPlainMemberName(name)) << name;
    // The explicit length keeps the zero byte inside the name; without it the view would end at
    // "a", which is a plain name.
    EXPECT_FALSE(zarn::isPlainMemberName(std::string_view("a\0b", 3)));
}
