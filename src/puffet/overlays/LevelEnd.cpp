/*
 * Shows the results of a won level and then moves the player on. The constructor settles the
 * display mode and builds the parts that mode needs; initBG then places them and drops them in.
 * After that two timers drive the panel: a repeating one writes the results and, in "steam" mode,
 * looks for leaderboard data until rows can be built, and a single one ends the panel. That timer
 * and the next button meet in playOut, which stops both timers, fades the panel and picks the
 * following screen once the fade is done.
 */
#include "puffet/overlays/LevelEnd.h"

#include "platform/Runtime.h"
#include "puffet/Achievements.h"
#include "puffet/PuffetCore.h"
#include "puffet/Social.h"
#include "puffet/Timekeeper.h"
#include "puffet/Tracking.h"
#include "puffet/base/BackgroundMode.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetTextField20.h"
#include "puffet/base/PuffetUserField20.h"
#include "puffet/base/SheetImage.h"

#include <cmath>

namespace puffet::overlays {

namespace {

constexpr double FADE_SECONDS = 0.6;
constexpr double DROP_SECONDS = 0.5, DROP_HEIGHT = 500;
constexpr double TEXT_BELOW_CENTRE = 48;
constexpr double BUTTON_GAP = 32;
// Beside a leaderboard or a request: the results stand right of the centre, the text's left edge this
// far from it and its middle this far below it; the other half mirrors them.
constexpr int SIDE_GAP = 32, SIDE_TEXT_BELOW_CENTRE = 64;
// 64 - 48 = 16: the card sits 16 below the centre, so the text keeps the same 48 below the card's
// middle as in the default layout.
constexpr int SIDE_CARD_BELOW_CENTRE = SIDE_TEXT_BELOW_CENTRE - int(TEXT_BELOW_CENTRE);
// A leaderboard row: its place under the board's top, and its three columns (x, width).
constexpr double ROW_TOP = 58, ROW_HEIGHT = 32;
// The columns touch: 16 + 64 = 80 and 80 + 192 = 272, and the last one ends at 400. Widening one
// means moving those to its right.
constexpr std::pair<double, double> RANK_COLUMN{16, 64}, NAME_COLUMN{80, 192}, TIME_COLUMN{272, 128};
// 17 characters and three dots make 20, so a cut name is no longer than the longest name shown
// whole.
constexpr size_t NAME_SHOWN_WHOLE = 20, NAME_CUT_TO = 17;

platform::Runtime& runtime() {
    return *platform::Runtime::current();
}

// Falls back to a 1 by 1 picture when the sheet gives no image, so the layout can still ask the
// card for its width and height.
std::shared_ptr<platform::Bitmap> card(const char* key) {
    auto image = sheetImage(key);
    return std::make_shared<platform::Bitmap>(image ? image : std::make_shared<platform::BitmapData>(1, 1),
                                              true);
}

// The byte offset of the first `characters` UTF-8 characters, or none when the text has no more.
std::optional<size_t> utf8Prefix(const std::string& text, size_t characters) {
    // Counts the bytes that begin a character and stops at the one after the prefix. For "héllo"
    // and 2, h is at 0, é takes bytes 1 and 2, and the l at 3 is the answer. A text of exactly
    // that many characters gives none.
    size_t seen = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue; // inside a character
        if (seen++ == characters) return at;
    }
    return std::nullopt;
}

void placeColumn(platform::TextField& field, std::pair<double, double> column, double y) {
    field.x = column.first;
    field.y = y;
    field.setWidth(column.second);
    field.mouseEnabled = false;
}

} // namespace

std::string LevelEnd::statisticsText() {
    return "Time: " + Tracking::time + "\nMoves: " + std::to_string(Tracking::movesThisLevel) +
           "\nTwists: " + std::to_string(Tracking::turnsThisLevel) +
           "\nDeaths: " + std::to_string(Tracking::deathsThisLevel);
}

std::string LevelEnd::leaderboardName(const std::string& playerId,
                                      const std::map<std::string, std::string>& names) {
    const auto found = names.find(playerId);
    if (found == names.end() || found->second.empty()) return "Unknown";
    const std::string& name = found->second;
    if (!utf8Prefix(name, NAME_SHOWN_WHOLE)) return name;
    // More than 20 characters also means more than 17, so this second search has a result to
    // dereference. A name of 21 characters keeps its first 17, and the cut falls between
    // characters even where they take several bytes.
    return name.substr(0, *utf8Prefix(name, NAME_CUT_TO)) + "...";
}

// The store takes precedence: with one present, the rate request is not even considered. The mode
// has to be settled before the card is made, as the card's colour, the background and the extra
// parts all depend on it.
LevelEnd::LevelEnd() {
    initAndAddTo(*nextButton, ButtonColour::BLUE, *buttons, "next");
    nextButton->over();
    if (Achievements::steamInstance)
        displayMode = "steam";
    else if (Social::shouldShowRateRequest())
        displayMode = "rate";
    endSprite = card(displayMode == "default" ? "level_end_bg_purple" : "level_end_bg_blue");
    if (displayMode != "default") bgMode = BackgroundMode::RIGHT;
    addChild(bg);
    addChild(endSprite);
    if (displayMode == "rate") _buildRateRequest();
    if (displayMode == "steam") _buildLeaderboard();
    addChild(tf_stats);
    addChild(buttons);
    playoutInt = runtime().timers.setTimeout(
        PLAYOUT_MS, [this] { playOut(); }, &tasks);
    // The results stay blank until the first tick, 400 ms in, or an earlier resize. Later ticks
    // write them again from the current counters.
    updateTextInt = runtime().timers.setInterval(
        UPDATE_TEXT_MS, [this] { updateText(); }, &tasks);
}

void LevelEnd::_buildRateRequest() {
    tf_shareText = std::make_shared<PuffetTextField>();
    tf_shareText->setWidth(endSprite->width());
    tf_shareText->text = Social::getRateText();
    socialButtonContainer = std::make_shared<zarn::ui::MenuButtonContainer>();
    // As wide as the results card, so that the request and its button fill a column mirroring it.
    socialButton = std::make_shared<PuffetMenuButton>("rate", 0, 0, true, int(endSprite->width()));
    initAndAddTo(*socialButton, ButtonColour::PURPLE, *socialButtonContainer, "rate");
    addChild(tf_shareText);
    addChild(socialButtonContainer);
}

void LevelEnd::_buildLeaderboard() {
    leaderboard = std::make_shared<platform::Sprite>();
    leaderboardBG = card("leaderboard_bg");
    leaderboardBG->visible = false; // until the rows are built
    // The background must stay child 0: initLeaderboard removes everything from index 1 up before
    // it adds rows.
    leaderboard->addChild(leaderboardBG);
    addChild(leaderboard);
}

void LevelEnd::initBG() {
    PuffetMenu::initBG();
    // Placement comes before the drop-ins because animIn takes the y it finds as the resting
    // place. The leaderboard is not dropped in here, as it has no rows until updateText finds
    // data.
    _layout();
    focus(nextButton); // Space goes on at once, and the panel shows that it will
    animIn(*endSprite);
    animIn(*tf_stats);
    if (tf_shareText) animIn(*tf_shareText);
}

// The default layout keeps the level in view behind a clear sheet that keeps clicks off it; the others
// cover it with the panel background.
void LevelEnd::addBG() {
    if (displayMode != "default") {
        PuffetMenu::addBG();
        return;
    }
    bg->graphics.clear();
    bg->graphics.beginFill(0x000000, 0);
    bg->graphics.drawRect(0, 0, stageWidth(), stageHeight());
    bg->graphics.endFill();
}

// updateText comes last because in "steam" mode it may rebuild the rows and drop the board in
// again, which has to end at the y that _layout has just set.
void LevelEnd::stageResize() {
    addBG();
    _layout();
    updateText();
}

void LevelEnd::_layout() {
    tf_stats->setWidth(endSprite->width());
    _placeStats();
    const double buttonHeight = nextButton->height();
    if (displayMode == "default") {
        align(*endSprite, "C", "C");
        // Half the card, the gap and half the button: for a card 256 high and a button 64 high,
        // the button's middle lies 128 + 32 + 32 = 192 below the centre.
        align(*buttons, "C", "C", 0, int(endSprite->height() / 2 + BUTTON_GAP + buttonHeight / 2));
        return;
    }
    const int cardWidth = int(endSprite->width());
    align(*endSprite, "C_ABS", "C", SIDE_GAP, SIDE_CARD_BELOW_CENTRE);
    // Centres the button under the card: a card 384 wide and a button 128 wide give 32 + 256 / 2 =
    // 160 right of the centre.
    align(*buttons, "C_ABS", "C", SIDE_GAP + int(cardWidth - nextButton->width()) / 2,
          SIDE_CARD_BELOW_CENTRE + int(endSprite->height() / 2 + BUTTON_GAP + buttonHeight / 2));
    if (tf_shareText) {
        // The request and its button, as one block level with the card.
        const double textHeight = tf_shareText->height();
        // Each part moves from the block's middle by half of what the other part and the gap take
        // up. With a text 96 high and a button 64 high, the text's middle goes up (32 + 64) / 2 =
        // 48 and the button's down (96 + 32) / 2 = 64, which leaves 32 between them.
        align(*tf_shareText, "C_ABS", "C", -SIDE_GAP - cardWidth,
              SIDE_CARD_BELOW_CENTRE - int((BUTTON_GAP + buttonHeight) / 2));
        align(*socialButtonContainer, "C_ABS", "C", -SIDE_GAP - cardWidth,
              SIDE_CARD_BELOW_CENTRE + int((textHeight + BUTTON_GAP) / 2));
    }
    // Measured by the background rather than the whole board, so the rows have no effect on the
    // position. Its right edge ends 32 left of the centre.
    if (leaderboard)
        align(*leaderboard, "C_ABS", "C_ABS", -SIDE_GAP - int(leaderboardBG->width()),
              SIDE_CARD_BELOW_CENTRE - int(leaderboardBG->height() / 2));
}

void LevelEnd::updateText() {
    endText = statisticsText();
    tf_stats->setWidth(endSprite->width());
    if (displayMode == "steam") {
        const auto& store = Achievements::steamInstance;
        // An empty list counts as not there yet: the background stays hidden and the next tick
        // looks again. With a tick every 400 ms, that allows about 21 tries before the panel
        // leaves at 8.5 s.
        if (store && store->leaderboardData && !store->leaderboardData->empty()) {
            initLeaderboard(*store->leaderboardData, store->friendData);
            animIn(*leaderboard);
        } else {
            Tracking::display("no leaderboard found");
            leaderboardBG->visible = false;
        }
    }
    tf_stats->text = endText;
    _placeStats();
}

// Placed by the height of the whole results even while the field is still empty, so that the drop-in,
// which begins before the first text, ends where the text then stands.
void LevelEnd::_placeStats() {
    // The field takes the full text just long enough to be measured and aligned, then gets back
    // what it showed, which is nothing before the first updateText.
    const std::string shown = tf_stats->text;
    tf_stats->text = statisticsText();
    if (displayMode == "default")
        align(*tf_stats, "C", "C", 0, int(TEXT_BELOW_CENTRE));
    else
        align(*tf_stats, "C_ABS", "C", SIDE_GAP, SIDE_TEXT_BELOW_CENTRE);
    tf_stats->text = shown;
}

void LevelEnd::initLeaderboard(const std::vector<LeaderboardEntry>& entries,
                               const std::map<std::string, std::string>& names) {
    if (!leaderboard) return;
    // Drops the rows of an earlier build, so that a rebuild after a resize does not stack new rows
    // on old ones.
    while (leaderboard->numChildren() > 1)
        leaderboard->removeChildAt(1);
    for (size_t row = 0; row < entries.size() && row < MAX_LEADERBOARD_ROWS; ++row) {
        const LeaderboardEntry& entry = entries[row];
        // Row 0 stands at 58 and the tenth at 58 + 9 * 32 = 346.
        const double y = ROW_TOP + ROW_HEIGHT * double(row);
        auto rank = std::make_shared<PuffetTextField20>();
        rank->text = std::to_string(entry.rank);
        placeColumn(*rank, RANK_COLUMN, y);
        auto name = std::make_shared<PuffetUserField20>();
        // The entry's name serves as the player id here, the key under which the display name is
        // looked up.
        name->text = leaderboardName(entry.name, names);
        placeColumn(*name, NAME_COLUMN, y);
        auto time = std::make_shared<PuffetTextField20>();
        time->text = Timekeeper::clockTime(entry.score);
        placeColumn(*time, TIME_COLUMN, y);
        for (const auto& field : {std::static_pointer_cast<platform::TextField>(rank),
                                  std::static_pointer_cast<platform::TextField>(name),
                                  std::static_pointer_cast<platform::TextField>(time)})
            leaderboard->addChild(field);
    }
    leaderboardBG->visible = true;
    // Stopping the interval from within its own tick loses nothing: updateText goes on to write
    // the results after this call.
    runtime().timers.clear(updateTextInt); // the rows and the results are built once
}

// The object must already stand at its resting place: one at y 120 jumps to -380 and falls back to
// 120. It is hidden at once, even with a delay, so it does not show before its drop begins.
void LevelEnd::animIn(platform::DisplayObject& object, double delay) {
    const double restY = object.y;
    object.y = restY - DROP_HEIGHT;
    object.alpha = 0;
    // Needs a panel that a shared pointer already owns, so animIn cannot be called from the
    // constructor.
    auto self = shared_from_this();
    runtime().tweens.to(platform::TweenTarget(&object, self), DROP_SECONDS,
                        {platform::TweenProperty::number("y", object.y, restY),
                         platform::TweenProperty::number("alpha", object.alpha, 1)},
                        {.delay = delay,
                         .ease = platform::ease::cubicIn,
                         .overwrite = platform::Overwrite::None,
                         .group = &tasks});
}

void LevelEnd::_click(platform::MouseEvent& event) {
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    // Clicks on anything but a button, such as the sheet behind the card, end here.
    if (!button) return;
    if (button->funcRef == "next") playOut();
    if (button->funcRef == "rate") {
        runtime().timers.clear(playoutInt); // the panel now waits for "next"
        Social::rate();
    }
}

void LevelEnd::playOut(std::function<void()>) {
    // The timer and a click can both arrive, and a second click can fall within the fade. Without
    // this guard each would start its own fade, and the game could move on twice.
    if (_leaving) return;
    _leaving = true;
    runtime().timers.clear(playoutInt);
    runtime().timers.clear(updateTextInt);
    auto self = shared_from_this();
    runtime().tweens.to(self, FADE_SECONDS, {platform::TweenProperty::number("alpha", alpha, 0)},
                        {.onComplete =
                             [] {
                                 // Looked up when the fade ends rather than when it starts, so a
                                 // core that has gone by then is simply skipped.
                                 PuffetCore* core = PuffetCore::instance;
                                 if (!core) return;
                                 const std::string returnTo = core->returnToScreen();
                                 if (returnTo == "editor" || returnTo == "browser")
                                     core->showMenu(returnTo);
                                 else
                                     core->showNextLevel();
                             },
                         .group = &tasks});
}

} // namespace puffet::overlays
