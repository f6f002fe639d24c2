#pragma once

#include "platform/Bitmap.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/PuffetTextField.h"
#include "puffet/base/PuffetTextField20.h"
#include "puffet/maker/PuffetMakerSelectButton.h"
#include "puffet/sharing/LevelSharingProtocol.h"
#include "puffet/sharing/SharedLevelRecord.h"
#include "ui/MenuButtonContainer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace puffet::maker {

// What the level browsers share: a left column of ten list rows under a back button with page arrows
// and a page label, and a right column with a painted preview of the chosen level, its name, author
// and fastest completion and the button that plays or loads it. The online browser adds its sort and
// editor buttons; the editor's load panel lists the level files.
class LevelBrowserPanel : public PuffetMenu {
public:
    static constexpr int ROWS = sharing::LevelSharingProtocol::PAGE_SIZE;
    static constexpr double PREVIEW_WIDTH = 382, PREVIEW_HEIGHT = 302;

    // One filled row: the texts shown and what opening it needs (a guid or a file name).
    struct Row {
        std::string levelName, author, key;
    };

    // `backIcon` is the back button's picture, `playIcon` and `playColour` the play button's.
    LevelBrowserPanel(const std::string& backIcon, const std::string& playIcon,
                      const std::string& playColour);

    int page = 0;
    std::shared_ptr<platform::Bitmap> backdrop;
    std::shared_ptr<zarn::ui::MenuButtonContainer> buttons =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<PuffetMenuButton> backButton, prevArrow, nextArrow, playButton;
    std::array<std::shared_ptr<PuffetMakerSelectButton>, ROWS> rows;
    std::shared_ptr<PuffetTextField> tf_page = std::make_shared<PuffetTextField>();
    std::shared_ptr<PuffetTextField> tf_levelName = std::make_shared<PuffetTextField>();
    std::shared_ptr<PuffetTextField20> tf_author = std::make_shared<PuffetTextField20>();
    std::shared_ptr<PuffetTextField20> tf_fastRank = std::make_shared<PuffetTextField20>(),
                                       tf_fastName = std::make_shared<PuffetTextField20>(),
                                       tf_fastTime = std::make_shared<PuffetTextField20>();
    // The preview window and the painted level in it.
    std::shared_ptr<platform::Sprite> previewWindow = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Bitmap> preview;

    void initBG() override;
    void addBG() override;
    void update() override;
    void clear() override;
    void _click(platform::MouseEvent& event) override;

    // Asks for the rows of `page`.
    virtual void listLevels() = 0;

    // Hides every row, fills rows 0 upwards (numbered from page x 10 + 1), shows the previous-page
    // arrow past page 0 and the next-page arrow when one is offered, and opens row 0.
    void fillRows(const std::vector<Row>& filled, bool hasNextPage);
    // Takes every row's highlight off.
    void unhighlightRows();
    // The detail lines.
    void showDetail(const std::string& levelName, const std::string& author,
                    const sharing::SharedLevelRecord::FastestLine& fastest);
    // Paints the map's walls into the preview window; false for text that is not a level map.
    bool addPreview(const std::string& tmxText);
    void clearDetail();

protected:
    // Opens the row's level (its guid or file).
    virtual void _openRow(const Row& row) = 0;
    virtual void _play() = 0;
    virtual void _back() = 0;
    // Actions of the screen beyond the shared ones.
    virtual void _otherAction(const std::string&) {}
    std::shared_ptr<PuffetMenuButton> _addButton(const std::string& icon, const std::string& colour,
                                                 const std::string& funcRef, double x, double y, int width);

private:
    std::vector<Row> _rows;
};

} // namespace puffet::maker
