#pragma once

#include "puffet/maker/LevelBrowserPanel.h"
#include "puffet/sharing/LevelSharingProtocol.h"

#include <memory>
#include <string>
#include <vector>

namespace puffet::maker {

// The online level browser: published levels ten to a page, newest or most played first, a preview
// and the detail of the chosen one, its play button and the way into the editor. The title reaches
// the editor through it. Offline (no server address set) it says so and lists nothing. What it shows
// and plays is the sharing layer's CurrentSharedLevel, which outlives the screen.
class PuffetMakerBrowser : public LevelBrowserPanel {
public:
    PuffetMakerBrowser();

    std::string orderBy = "timestamp", orderByAscDesc = "DESC";
    std::shared_ptr<PuffetMenuButton> sortNewButton, sortTopButton, editorButton;
    std::shared_ptr<PuffetTextField20> tf_offline = std::make_shared<PuffetTextField20>();

    void initBG() override;
    void update() override;
    void playOut(std::function<void()> done = {}) override;
    void clear() override;
    void listLevels() override;
    void viewLevel(const std::string& guid);
    void setSort(const std::string& key, const std::string& direction);
    void render();

    void listLevelsCompleteHandler(const std::vector<sharing::SharedLevelEntry>& entries, bool hasNextPage);
    void viewLevelCompleteHandler(const sharing::SharedLevelRecord& level);

protected:
    void _openRow(const Row& row) override;
    void _play() override;
    void _back() override;
    void _otherAction(const std::string& action) override;

private:
    // The screen's requests; dropped when it leaves, so that no later reply reaches it or
    // CurrentSharedLevel.
    std::unique_ptr<sharing::LevelSharingProtocol> _sharing =
        std::make_unique<sharing::LevelSharingProtocol>();
};

} // namespace puffet::maker
