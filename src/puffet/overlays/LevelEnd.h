#pragma once

#include "platform/Bitmap.h"
#include "platform/Sprite.h"
#include "platform/Timers.h"
#include "puffet/LeaderboardEntry.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/PuffetTextField.h"
#include "ui/MenuButtonContainer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace puffet::overlays {

// The panel over a won level: its time, moves, twists and deaths on the results card, and a button
// that goes on to the next level (or back to the editor or the browser that started the level). It
// goes on by itself after 8.5 s. With a desktop store it shows the level's leaderboard beside the
// results; at some counts of levels won in this run it asks the player to rate the game instead.
class LevelEnd : public PuffetMenu {
public:
    LevelEnd();

    static constexpr int64_t PLAYOUT_MS = 8500;
    static constexpr int64_t UPDATE_TEXT_MS = 400;
    static constexpr size_t MAX_LEADERBOARD_ROWS = 10;

    // "default", "rate" or "steam", chosen once as the panel is built.
    std::string displayMode = "default";
    std::shared_ptr<platform::Bitmap> endSprite;
    std::string endText;
    std::shared_ptr<PuffetTextField> tf_stats = std::make_shared<PuffetTextField>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> buttons =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<PuffetMenuButton> nextButton = std::make_shared<PuffetMenuButton>("next");
    // "rate": the request and its button.
    std::shared_ptr<PuffetTextField> tf_shareText;
    std::shared_ptr<zarn::ui::MenuButtonContainer> socialButtonContainer;
    std::shared_ptr<PuffetMenuButton> socialButton;
    // "steam": its background first, then the rows.
    std::shared_ptr<platform::Sprite> leaderboard;
    std::shared_ptr<platform::Bitmap> leaderboardBG;
    platform::TimerId playoutInt = 0, updateTextInt = 0;

    void initBG() override;
    void addBG() override;
    void stageResize() override;
    void updateText();
    // Builds the rows (at most ten) and stops the updates.
    void initLeaderboard(const std::vector<LeaderboardEntry>& entries,
                         const std::map<std::string, std::string>& names);
    void _click(platform::MouseEvent& event) override;
    // Leaves the panel for the next level; acts once, whatever calls it again.
    void playOut(std::function<void()> done = {}) override;
    // The drop-in of a part of the panel: from 500 px above, fading in.
    void animIn(platform::DisplayObject& object, double delay = 0);

    // The four lines of the results.
    static std::string statisticsText();
    // A row's name: the player's display name, "Unknown" without one, cut to 17 characters and "..."
    // when longer than 20.
    static std::string leaderboardName(const std::string& playerId,
                                       const std::map<std::string, std::string>& names);

private:
    void _buildRateRequest();
    void _buildLeaderboard();
    void _layout();
    void _placeStats();
    bool _leaving = false;
};

} // namespace puffet::overlays
