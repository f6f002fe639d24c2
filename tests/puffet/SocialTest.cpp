/*
 * Checks when the game asks for a rating, what it says for each platform, and how the share text
 * is built and sent. Links are recorded in a list instead of being opened, and progress and the
 * rating mark go to a save store in a temporary folder. Social and Config keep their state in
 * statics, so the fixture puts them back after each test.
 */
#include "puffet/Social.h"

#include "media/SaveFile.h"
#include "platform/LinkOpener.h"
#include "platform/StorageFolder.h"
#include "platform/TempFolder.h"
#include "puffet/Config.h"
#include "puffet/SaveKeyScheme.h"

#include <gtest/gtest.h>

using puffet::Config;
using puffet::SaveKeyScheme;
using puffet::Social;
using zarn::media::SaveFile;

namespace {

class SocialTest : public testing::Test {
protected:
    void SetUp() override {
        platform::StorageFolder::setOverride(temp.path);
        SaveFile::init(SaveKeyScheme::STORE_NAME);
        // LinkOpener keeps a pointer to this fixture's list, so TearDown must take it away before
        // the list is destroyed.
        platform::LinkOpener::recordInstead(&opened);
    }
    void TearDown() override {
        platform::LinkOpener::recordInstead(nullptr);
        Social::levelsCompleted = 0;
        Social::didRate = false;
        Config::isAndroid = Config::isIOS = false;
        SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }
    // Fills the worlds in order, 20 levels each: n = 7 is world 0, level 7, and n = 99 is world 4,
    // level 19.
    static void completeLevels(int count) {
        for (int n = 0; n < count; ++n)
            SaveKeyScheme::markLevel(SaveKeyScheme::MAIN_PACK_KEY, n / 20, n % 20, SaveKeyScheme::COMPLETE);
    }

    TempFolder temp;
    std::vector<std::string> opened;
};

TEST_F(SocialTest, TheRateRequestShowsAtItsSixCountsOfLevelEndsOnly) {
    std::vector<int> shown;
    // The static counter is itself the loop variable, because shouldShowRateRequest reads it.
    for (Social::levelsCompleted = 0; Social::levelsCompleted <= 120; ++Social::levelsCompleted)
        if (Social::shouldShowRateRequest()) shown.push_back(Social::levelsCompleted);
    EXPECT_EQ(shown, (std::vector<int>{5, 10, 25, 45, 55, 85}));
}

TEST_F(SocialTest, AnyTrueValueUnderTheRatingKeyStopsTheRequestForTheRestOfTheRun) {
    struct Case {
        SaveFile::Value stored;
        bool rated;
    };
    const Case cases[] = {{true, true},   {1.0, true},  {std::string("yes"), true},
                          {false, false}, {0.0, false}, {std::string(""), false}};
    for (const Case& c : cases) {
        // didRate remembers a rating for the whole run, so a rated case would otherwise decide the
        // cases after it.
        Social::didRate = false;
        SaveFile::write("didRateGame", c.stored);
        Social::levelsCompleted = 5;
        EXPECT_EQ(Social::shouldShowRateRequest(), !c.rated) << testing::PrintToString(c.stored);
        // Taking the stored mark away changes nothing: a rated case stays quiet through didRate,
        // and an unrated one still asks.
        SaveFile::write("didRateGame", false);
        EXPECT_EQ(Social::shouldShowRateRequest(), !c.rated) << "a rating is not forgotten within the run";
    }
}

TEST_F(SocialTest, EachPlatformAsksForItsOwnStoreAndRatingOpensItAndIsRemembered) {
    struct Case {
        bool android, ios;
        const char* store;
        std::string link;
    };
    // With both mobile flags off, the Steam wording and link are used.
    const Case cases[] = {{true, false, "rate us on the Google Play store", Social::rate_android_url},
                          {false, true, "rate us on the App Store", Social::rate_ios_url},
                          {false, false, "give us a review on Steam", Social::rate_steam_url}};
    for (const Case& c : cases) {
        Config::isAndroid = c.android;
        Config::isIOS = c.ios;
        EXPECT_EQ(Social::getRateText(), std::string("Enjoying Quendle?\n Why not ") + c.store +
                                             "?\n\nIt only takes a minute, and really helps us out.");
        // Setting the mark back to false ensures that the true read below comes from this call to
        // rate.
        SaveFile::write("didRateGame", false);
        opened.clear();
        Social::rate();
        EXPECT_EQ(opened, std::vector<std::string>{c.link});
        EXPECT_EQ(SaveFile::read("didrategame"), SaveFile::Value(true));
    }
}

TEST_F(SocialTest, TheShareTextCountsThreeEggsForEachCompletedLevelOfTheMainPack) {
    EXPECT_EQ(Social::getTweetText(), "I've rescued 0 eggs in Quendle!\n\n") << "the desktop adds no link";
    completeLevels(7);
    // Neither a level merely started nor a completed level of another pack counts, so the total
    // stays 7 * 3 = 21.
    SaveKeyScheme::markLevel(SaveKeyScheme::MAIN_PACK_KEY, 4, 19, SaveKeyScheme::STARTED);
    SaveKeyScheme::markLevel("QuendleFinal_PuffetMaker", 0, 8, SaveKeyScheme::COMPLETE);
    EXPECT_EQ(Social::getTweetText(), "I've rescued 21 eggs in Quendle!\n\n");
    // This marks the first seven levels again and completes 4/19. Each level counts once, giving
    // 100 * 3 = 300 and not 321.
    completeLevels(100);
    Config::isAndroid = true;
    EXPECT_EQ(Social::getTweetText(), "I've rescued 300 eggs in Quendle!\n\n" + Social::store_android_url);
    Config::isAndroid = false;
    Config::isIOS = true;
    EXPECT_EQ(Social::getTweetText(), "I've rescued 300 eggs in Quendle!\n\n" + Social::store_ios_url);
}

TEST_F(SocialTest, SharingOpensTheComposerWithTheTextPercentEncoded) {
    // The text includes characters that would end or split the message if left bare: "&" becomes
    // %26, "?" becomes %3F and each line break %0A.
    Social::tweet("I've rescued 9 eggs in Quendle!\n\nhttps://x.example/a?b=c&d");
    EXPECT_EQ(opened, std::vector<std::string>{
                          "twitter://post?message=I%27ve%20rescued%209%20eggs%20in%20Quendle%21%0A%0A"
                          "https%3A%2F%2Fx.example%2Fa%3Fb%3Dc%26d"});
    EXPECT_FALSE(SaveFile::read("didRateGame")) << "sharing is not rating";
}

} // namespace
