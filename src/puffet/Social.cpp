/*
 * Decides when to ask for a rating, words the rating and share messages, and opens their links.
 * levelsCompleted and didRate last for one run, while the stored DID_RATE_GAME carries the answer
 * to later runs: the rating methods all write it through _openRating, and shouldShowRateRequest
 * reads it. The share message is worked out from the stored level completions.
 */
#include "puffet/Social.h"

#include "media/SaveFile.h"
#include "platform/LinkOpener.h"
#include "puffet/Config.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/SettingsKeys.h"

#include <algorithm>
#include <variant>

namespace puffet {

namespace {

using zarn::media::SaveFile;

constexpr int WORLDS = 5;
constexpr int EGGS_PER_LEVEL = 3;

// Anything but absent, false, 0 or empty text.
bool holdsTrue(const std::optional<SaveFile::Value>& value) {
    if (!value) return false;
    if (const bool* flag = std::get_if<bool>(&*value)) return *flag;
    if (const double* number = std::get_if<double>(&*value)) return *number != 0;
    // What remains is taken to be text; std::get throws on any other type, so a type added to
    // SaveFile::Value needs its own test above.
    return !std::get<std::string>(*value).empty();
}

} // namespace

bool Social::shouldShowRateRequest() {
    // Nothing here lowers didRate again, so once seen it holds for the run even if the store is
    // emptied.
    if (holdsTrue(SaveFile::read(SettingsKeys::DID_RATE_GAME))) didRate = true;
    // The count must match exactly: the request can show at 10 but not at 11, and not at all after
    // 85.
    const bool atACount = std::find(RATE_REQUEST_COUNTS.begin(), RATE_REQUEST_COUNTS.end(),
                                    levelsCompleted) != RATE_REQUEST_COUNTS.end();
    return atACount && !didRate;
}

std::string Social::getRateText() {
    const char* ask = Config::isAndroid ? "rate us on the Google Play store"
                      : Config::isIOS   ? "rate us on the App Store"
                                        : "give us a review on Steam";
    return std::string("Enjoying Quendle?\n Why not ") + ask +
           "?\n\nIt only takes a minute, and really helps us out.";
}

void Social::rate() {
    _openRating(Config::isAndroid ? rate_android_url : Config::isIOS ? rate_ios_url : rate_steam_url);
}

void Social::rate_android() {
    _openRating(rate_android_url);
}

void Social::rate_ios() {
    _openRating(rate_ios_url);
}

void Social::rate_steam() {
    _openRating(rate_steam_url);
}

void Social::_openRating(const std::string& url) {
    platform::LinkOpener::open(url);
    // Saved as soon as the link has been handed over, whether or not a rating follows; didRate
    // picks it up at the next shouldShowRateRequest.
    SaveFile::write(SettingsKeys::DID_RATE_GAME, true); // the request is not shown again
}

std::string Social::getTweetText() {
    int eggs = 0;
    // Reads one key per level, 100 in all. Seven complete levels give 21 eggs, and the full five
    // worlds give 300.
    for (int world = 0; world < WORLDS; ++world)
        for (int level = 0; level < SaveKeyScheme::LEVELS_PER_WORLD; ++level)
            if (SaveKeyScheme::isComplete(SaveKeyScheme::MAIN_PACK_KEY, world, level)) eggs += EGGS_PER_LEVEL;
    // Elsewhere than on Android and iOS the message carries no link and ends with its blank line.
    const std::string store = Config::isAndroid ? store_android_url : Config::isIOS ? store_ios_url : "";
    return "I've rescued " + std::to_string(eggs) + " eggs in Quendle!\n\n" + store;
}

void Social::tweet(const std::string& text) {
    // Only the message is encoded, since its spaces and line breaks cannot stand in a link as they
    // are, while the prefix must keep its own "?" and "=".
    platform::LinkOpener::open(tweet_url + platform::LinkOpener::encodeComponent(text));
}

} // namespace puffet
