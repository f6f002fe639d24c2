#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace puffet {

// The store prompts: when the level-end panel asks the player to rate the game, the texts of that
// request and of the share message, and the store, rating and sharing links of the platform the game
// runs on (Android, iOS, else the desktop build).
class Social {
public:
    // Level-end panels opened in this run; the controller counts one as it opens each. Never stored.
    static inline int32_t levelsCompleted = 0;
    // The save says the player has rated; holds for the rest of the run.
    static inline bool didRate = false;

    // The level-end counts at which the rate request shows.
    static constexpr std::array<int32_t, 6> RATE_REQUEST_COUNTS = {5, 10, 25, 45, 55, 85};

    // The links: settings of the build, from the game's ids in the three stores.
    static constexpr const char* PLAY_STORE_PAGE =
        "https://play.google.com/store/apps/details?id=net.kelvorn.quendle";
    static constexpr const char* APP_STORE_ID = "1474612389";
    static constexpr const char* STEAM_APP_ID = "1148240";
    static inline std::string rate_android_url = PLAY_STORE_PAGE;
    static inline std::string rate_ios_url =
        std::string("itms-apps://itunes.apple.com/app/id") + APP_STORE_ID + "?action=write-review";
    static inline std::string rate_steam_url = std::string("steam://store/") + STEAM_APP_ID;
    static inline std::string store_android_url = PLAY_STORE_PAGE;
    static inline std::string store_ios_url = std::string("https://apps.apple.com/app/id") + APP_STORE_ID;
    // The post-composing link of the social app; the message follows, percent-encoded.
    static inline std::string tweet_url = "twitter://post?message=";

    // True at the counts above while the player has not rated.
    static bool shouldShowRateRequest();
    static bool shouldShowShareRequest() { return false; }
    static std::string getRateText();
    // Each opens a rating page (rate: the platform's own) and saves that the player has rated, so the
    // request does not come back.
    static void rate();
    static void rate_android();
    static void rate_ios();
    static void rate_steam();
    // "I've rescued N eggs in Quendle!\n\n" and the platform's store link: three eggs for each
    // completed level of the main pack's five worlds.
    static std::string getTweetText();
    // Opens the social app's composer with the text.
    static void tweet(const std::string& text);

private:
    // Opens a rating page and remembers that the player has rated.
    static void _openRating(const std::string& url);
};

} // namespace puffet
