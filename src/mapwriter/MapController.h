#pragma once

#include "mapwriter/MapControlEdit.h"
#include "mapwriter/MapControlInput.h"
#include "mapwriter/MapControlOutput.h"
#include "mapwriter/ToolButton.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zarn::mapwriter {

class MapTool;

// The map tool's side panel: three tabs, Input, Edit and Output, and a line telling what the last
// action did.
class MapController : public platform::Sprite {
public:
    static constexpr double WIDTH = 300, HEIGHT = 800, TAB_ROW = 34, MARGIN = 12;
    static constexpr uint32_t PANEL = 0xDEDEDE, TAB_PANEL = 0xEFEFEF;

    explicit MapController(MapTool& tool);
    void init();

    // Shows the tab panel (0 Input, 1 Edit, 2 Output).
    void showTab(int index);
    int shownTab() const { return _shown; }
    void setStatus(const std::string& text);

    // The background a tab panel paints: below the tab row, and behind its own tab button.
    static void paintTabPanel(platform::Sprite& panel, int tabIndex);
    // A column of full-width buttons from `top` down; returns the y below the last.
    using ButtonRow = std::pair<const char*, std::function<void()>>;
    static double addButtons(platform::Sprite& panel, const std::vector<ButtonRow>& buttons, double top);
    // Where the controls of a tab panel start and how wide they are.
    static constexpr double CONTENT_TOP = TAB_ROW + 16, CONTENT_WIDTH = WIDTH - 2 * MARGIN;

    std::shared_ptr<MapControlInput> controller_input;
    std::shared_ptr<MapControlEdit> controller_edit;
    std::shared_ptr<MapControlOutput> controller_output;
    std::shared_ptr<platform::TextField> status = std::make_shared<platform::TextField>();

private:
    std::array<std::shared_ptr<ToolButton>, 3> _tabs;
    int _shown = -1;
};

} // namespace zarn::mapwriter
