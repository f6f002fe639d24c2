#pragma once

#include "puffet/maker/LevelBrowserPanel.h"
#include "puffet/maker/LevelSharing.h"
#include "puffet/sharing/CurrentSharedLevel.h"

#include <memory>
#include <string>
#include <vector>

namespace puffet::maker {

// The online level browser: published levels ten to a page, newest or most played first, a preview
// and the detail of the chosen one, its play button and the way into the editor. The title reaches
// the editor through it. Offline (no sharing service) it says so and lists nothing.
class PuffetMakerBrowser : public LevelBrowserPanel {
public:
    // The shared level received last; it outlives the screen for the level it plays. One copy with the
    // sharing client's, which the level card, the level record and the statistics read.
    static inline std::string& currentLevelName = sharing::CurrentSharedLevel::currentLevelName;
    static inline std::string& currentLevelAuthor = sharing::CurrentSharedLevel::currentLevelAuthor;
    static inline std::string& currentLevelGUID = sharing::CurrentSharedLevel::currentLevelGUID;
    static inline std::string& currentLevelData = sharing::CurrentSharedLevel::currentLevelData;
    static inline bool hasCurrentLevel = false;

    PuffetMakerBrowser();

    std::string orderBy = "timestamp", orderByAscDesc = "DESC";
    std::shared_ptr<PuffetMenuButton> sortNewButton, sortTopButton, editorButton;
    std::shared_ptr<PuffetTextField20> tf_offline = std::make_shared<PuffetTextField20>();

    void initBG() override;
    void update() override;
    void listLevels() override;
    void viewLevel(const std::string& guid);
    void setSort(const std::string& key, const std::string& direction);
    void render();

    // What the request layer calls back with.
    void listLevelsCompleteHandler(const std::vector<SharedLevelEntry>& entries);
    void viewLevelCompleteHandler(const std::vector<SharedLevelRecord>& records);

protected:
    void _openRow(const Row& row) override;
    void _play() override;
    void _back() override;
    void _otherAction(const std::string& action) override;
    std::weak_ptr<PuffetMakerBrowser> _weakSelf();
};

} // namespace puffet::maker
