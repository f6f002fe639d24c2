#pragma once

#include "platform/Bitmap.h"
#include "platform/Timers.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/PuffetTextField.h"
#include "puffet/base/PuffetTextField20.h"
#include "puffet/maker/EditorState.h"
#include "puffet/maker/PuffetMakerMapStage.h"
#include "ui/MenuButtonContainer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace puffet::maker {

// The level editor screen: a 32 x 32-cell grid to paint level objects on, a palette of 98 objects on
// five pages, a file panel (new, load, save, publish and the level's status), shift buttons, test
// play and the way back to the browser. The pointer paints and deletes on the grid; TAB or W gives
// the keys to the grid, where the arrows move a cell cursor, SPACE opens and closes a rectangle and
// DELETE or D deletes. The whole layout scales down to fit the visible rectangle.
class PuffetMaker : public PuffetMenu, public EditorState {
public:
    using Container = zarn::ui::MenuButtonContainer;

    PuffetMaker();

    std::shared_ptr<PuffetMakerMapStage> mapStage;
    platform::TimerId updateInt = 0;
    bool mouseIsDown = false; // a keyboard rectangle is open
    platform::Point virtualGridPoint;
    std::shared_ptr<PuffetTextField> tf_currentFileName = std::make_shared<PuffetTextField>();
    // What a failed save or the offline state says, in the file panel.
    std::shared_ptr<PuffetTextField20> tf_message = std::make_shared<PuffetTextField20>();

    std::shared_ptr<Container> tabs = std::make_shared<Container>(),
                               saveLoadButtons = std::make_shared<Container>(),
                               palettes = std::make_shared<Container>(),
                               itemButtons = std::make_shared<Container>(),
                               controls = std::make_shared<Container>(), quit = std::make_shared<Container>();
    std::shared_ptr<PuffetMenuButton> fileMenuButton, editMenuButton, newButton, loadButton, saveButton,
        publishButton, controlRenderButton, quitButton;
    std::array<std::shared_ptr<PuffetMenuButton>, 5> paletteButtons;
    std::vector<std::shared_ptr<PuffetMenuButton>> items; // in palette order

    // The status rows: tick and label of "has a player", "has an exit", "saved", "completed".
    struct StatusRow {
        std::shared_ptr<platform::Bitmap> tick, label;
    };
    std::array<StatusRow, 4> statusRows;

    const std::string& keyFocus() const { return _keyFocus; }
    void setKeyFocus(const std::string& focus);

    void update() override;
    void initBG() override;
    void addBG() override;
    void _click(platform::MouseEvent& event) override;
    void respondKeys(zarn::BroadcastEvent& event) override;

    void setTab(const std::string& panel = "edit");
    void setItemPage(int page = 1);
    void setItemSelection(const PuffetMenuButton& item);
    void render();
    void moveGridCursor(platform::Point delta);
    void clickAtGridCursor();
    void doubleClickAtGridCursor();
    bool levelHasPuffet() const;
    bool levelHasExit() const;
    bool levelIsPlayable() const;
    bool levelIsPublishable() const;
    void upload_tmx();
    // Writes the level file of currentLevelName; false (and said on screen) when that fails.
    bool save_tmx();
    // Replaces the level with the map's objects (currentLevelName set by the caller); false, and the
    // level kept, for text that is not a level map.
    bool load_tmx_data(const std::string& tmxText);
    void showMessage(const std::string& text);

    PuffetMakerMapGrid& grid() const { return *mapStage->g; }
    // How much the layout is scaled down to fit.
    double layoutScale() const { return _layoutScale; }

private:
    std::shared_ptr<PuffetMenuButton> _button(const std::string& icon, const std::string& colour,
                                              Container& in, const std::string& funcRef, double x, double y,
                                              int width = 176, int height = 48);
    void _buildStatusRows();
    void _enable(PuffetMenuButton& button, bool enabled);
    bool _hasType(const std::string& type) const;
    void _showName();

    std::string _keyFocus = "menu";
    double _layoutScale = 1;
    int _page = 1;
};

} // namespace puffet::maker
