/*
 * Checks the static asset store: text formats, filters, tile size, sounds, music, sprite sheets
 * and their atlases. The tests share one set of static Assets members, set up once for tile size
 * 32. A test that calls init with another size or data folder therefore puts its settings back and
 * ends with init(32). Tests over built music or art first ask which paths are missing and skip if
 * there are any, while later ones write their own small sheets into a temporary folder.
 */
#include "puffet/Assets.h"

#include "platform/Fonts.h"
#include "platform/TempFolder.h"
#include "zarn2D/rendering/Render.h"

#include <fstream>
#include <gtest/gtest.h>

using puffet::Assets;

namespace {

class AssetsTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one, so a test sees whatever
    // state its predecessor left in Assets.
    static void SetUpTestSuite() { Assets::init(32); }

    static std::string missingUnder(const std::string& folder) {
        std::string list;
        // rfind with start position 0 can only match at the very beginning, so this is a prefix
        // test. The result is empty when nothing under the folder is missing, which callers use as
        // their go-ahead.
        for (const std::string& path : Assets::missingContent)
            if (path.rfind(folder, 0) == 0) list += " " + path;
        return list;
    }
};

} // namespace

TEST_F(AssetsTest, InitSetsTheFontFormatsFiltersAndTileSize) {
    EXPECT_TRUE(platform::Fonts::has("Fredoka One"));
    EXPECT_EQ(Assets::tform_fred,
              (platform::TextFormat{"Fredoka One", 30, 0xFFFFFF, platform::TextAlign::Center}));
    EXPECT_EQ(Assets::tform_fred20.size, 18) << "the small format is 18, not 20";
    EXPECT_EQ(Assets::tform_fred20.align, platform::TextAlign::Center);
    EXPECT_EQ(Assets::tform_fred20.color, 0xFFFFFFu);

    EXPECT_EQ(Assets::outline.quality, 2) << "medium";
    EXPECT_EQ(Assets::outline.color, 0u);
    EXPECT_EQ(Assets::outline.blurX, 2);
    EXPECT_EQ(Assets::outline.strength, 10);
    EXPECT_EQ(Assets::drop.distance, 2);
    EXPECT_EQ(Assets::drop.angle, 90);
    EXPECT_EQ(Assets::drop.alpha, 0.5);
    EXPECT_EQ(Assets::drop.blurY, 4);

    EXPECT_EQ(Assets::tileSize, 32);
    EXPECT_EQ(zarn::rendering::Render::defaultTileSize, 32);
    ASSERT_TRUE(Assets::background_container);
    EXPECT_EQ(Assets::background_container->numChildren(), 0);
    ASSERT_TRUE(Assets::bgFade);
    EXPECT_FALSE(Assets::bgFade->bitmapData);
    EXPECT_FALSE(Assets::background);
}

TEST_F(AssetsTest, EverySoundEffectIsLoaded) {
    // The count is pinned, so adding or removing an effect means changing this number too.
    EXPECT_EQ(Assets::soundEffectNames().size(), 95u);
    for (const std::string& name : Assets::soundEffectNames()) {
        const auto& effect = Assets::soundEffect(name);
        EXPECT_EQ(effect.name, name);
        EXPECT_TRUE(effect.sound) << name << " did not load";
    }
    // A name without a loaded effect still gives back an entry, whose sound is null, rather than
    // throwing.
    EXPECT_FALSE(Assets::soundEffect("swoosh15").sound);
}

TEST_F(AssetsTest, MenuMusic) {
    const std::string missing = missingUnder("audio/title_");
    if (!missing.empty()) GTEST_SKIP() << "menu music not built yet:" << missing;
    for (const auto* track :
         {&Assets::title_mini1, &Assets::title_mini2, &Assets::title_mini3, &Assets::title_main})
        EXPECT_TRUE(track->sound) << track->name;
}

TEST_F(AssetsTest, SheetsAndAtlases) {
    const std::string missing = missingUnder("sheets/");
    if (!missing.empty()) GTEST_SKIP() << "sprite sheets not built yet:" << missing;
    ASSERT_TRUE(Assets::animSheet) << "the animation sheet is decoded by init";
    EXPECT_FALSE(Assets::tm->sprites.empty());
    EXPECT_FALSE(Assets::tmAnim->sprites.empty());
    for (const auto& [name, rect] : Assets::tmAnim->sprites) {
        // A region may end exactly on the sheet's edge: x 32 with width 32 has its right side at
        // 64, which fits a sheet 64 wide.
        EXPECT_LE(rect.right(), Assets::animSheet->width()) << name;
        EXPECT_LE(rect.bottom(), Assets::animSheet->height()) << name;
    }

    EXPECT_FALSE(Assets::spriteSheet) << "the main sheet is decoded when a build first needs it";
    Assets::decodeSpriteSheet();
    ASSERT_TRUE(Assets::spriteSheet);
    for (const auto& [name, rect] : Assets::tm->sprites) {
        EXPECT_LE(rect.right(), Assets::spriteSheet->width()) << name;
        EXPECT_LE(rect.bottom(), Assets::spriteSheet->height()) << name;
    }
    // Holding the first bitmap lets the pointers be compared after a release and a second decode;
    // a fresh decode would give a different object.
    const auto decoded = Assets::spriteSheet;
    Assets::releaseSpriteSheet();
    Assets::decodeSpriteSheet();
    EXPECT_EQ(Assets::spriteSheet, decoded) << "kept for the run, decoded once";
    EXPECT_NE(decoded->pixels(), nullptr);
    EXPECT_FALSE(Assets::spriteSheet_src) << "nor held encoded beside its pixels";
    EXPECT_FALSE(Assets::animSheet_src);
}

TEST_F(AssetsTest, OnlyTileSize32HasSheets) {
    Assets::init(16);
    EXPECT_FALSE(Assets::spriteSheet_src);
    EXPECT_FALSE(Assets::animSheet);
    EXPECT_TRUE(Assets::tm->sprites.empty());
    // The atlas is empty here, so the rectangle does not come from a region but falls back to one
    // tile, 16 wide.
    EXPECT_EQ(Assets::tm->getRect("FourDir").width, 16) << "any name cuts the top-left tile";
    Assets::init(32);
}

// The same reading over a data folder of small made-up sheets, whether or not the art is built.
TEST_F(AssetsTest, ReadsTheSheetsOfItsDataFolder) {
    TempFolder data;
    std::filesystem::create_directories(data.path / "sheets");
    // Writes a one-colour image two tiles wide and one tile high, with its atlas. A failed
    // ASSERT_TRUE leaves only this lambda, not the test that calls it.
    const auto writeSheet = [&](const char* image, const char* atlas, uint32_t colour, const char* regions) {
        ASSERT_TRUE(
            platform::BitmapData(64, 32, true, colour).savePNG((data.path / "sheets" / image).string()));
        // The temporary stream closes at the end of the statement, so the atlas is complete on
        // disk before init reads it.
        std::ofstream(data.path / "sheets" / atlas) << "<TextureAtlas>" << regions << "</TextureAtlas>";
    };
    writeSheet("spriteSheet32.png", "sprites32.xml", 0xFF112233,
               R"(<SubTexture name="FourDir.png" x="32" y="0" width="32" height="32"/>)");
    writeSheet("animSheet32.png", "animSprites32.xml", 0xFF445566,
               R"(<SubTexture name="puffet_idle_01" x="0" y="0" width="32" height="32"/>)");
    const auto saved = Assets::dataFolder;
    Assets::dataFolder = data.path;
    Assets::init(32);
    // The folder is put back before the main sheet is decoded, yet the decoded pixels are still
    // the made-up ones: init has by then taken in all that decoding needs.
    Assets::dataFolder = saved;

    ASSERT_TRUE(Assets::animSheet);
    EXPECT_EQ(Assets::animSheet->getPixel32(5, 5), 0xFF445566u);
    EXPECT_EQ(Assets::tmAnim->getRect("puffet_idle_01").width, 32);
    EXPECT_EQ(Assets::tm->getRect("FourDir").x, 32);
    EXPECT_FALSE(Assets::spriteSheet);
    Assets::keepSpriteSheet = false; // as where memory is short: decoded only around builds
    Assets::decodeSpriteSheet();
    ASSERT_TRUE(Assets::spriteSheet);
    EXPECT_EQ(Assets::spriteSheet->getPixel32(40, 10), 0xFF112233u);
    // This extra reference keeps the bitmap object alive past the release, so the test can see
    // that its pixels were freed and not just the pointer cleared.
    const auto decoded = Assets::spriteSheet;
    Assets::releaseSpriteSheet();
    Assets::keepSpriteSheet = true;
    EXPECT_FALSE(Assets::spriteSheet);
    EXPECT_EQ(decoded->pixels(), nullptr) << "released, not just dropped";
    Assets::init(32);
}

// The game cannot run with a damaged atlas: start-up stops with a message naming the file.
TEST_F(AssetsTest, ADamagedAtlasStopsStartUpWithAMessageNamingIt) {
    TempFolder data;
    std::filesystem::create_directories(data.path / "sheets");
    // The XML is well formed and the fault lies only in the width, a number far beyond any integer
    // pixel size.
    std::ofstream(data.path / "sheets" / "sprites32.xml")
        << R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="9e99" height="1"/></TextureAtlas>)";
    const auto saved = Assets::dataFolder;
    Assets::dataFolder = data.path;
    try {
        Assets::init(32);
        // Records the failure without returning, so the data folder is still put back below.
        ADD_FAILURE() << "a damaged atlas was taken";
    } catch (const Assets::DamagedContent& error) {
        EXPECT_NE(std::string(error.what()).find("sprites32.xml"), std::string::npos) << error.what();
    }
    Assets::dataFolder = saved;
    Assets::init(32);
}
