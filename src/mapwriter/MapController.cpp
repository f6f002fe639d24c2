/*
 * Builds the side panel and switches between its tab panels, of which one at a time is a child of
 * the controller. The constructor makes the panels, tab buttons and status line; init then fills
 * the panels, sets up the buttons and shows the first tab. The static helpers give the tab panels
 * a common background and button column.
 */
#include "mapwriter/MapController.h"

#include "mapwriter/MapTool.h"

namespace zarn::mapwriter {

namespace {

// Three tabs and the two gaps of 4 between them fill the content width: (300 - 24 - 8) / 3 is
// about 89.3.
constexpr double TAB_WIDTH = (MapController::WIDTH - 2 * MapController::MARGIN - 8) / 3, TAB_TOP = 6;
constexpr uint32_t STATUS_TEXT = 0x303030;
constexpr double BUTTON_GAP = 8;

double tabLeft(int index) {
    return MapController::MARGIN + index * (TAB_WIDTH + 4);
}

} // namespace

MapController::MapController(MapTool& tool)
    : controller_input(std::make_shared<MapControlInput>(tool)),
      controller_edit(std::make_shared<MapControlEdit>(tool)),
      controller_output(std::make_shared<MapControlOutput>(tool)) {
    graphics.beginFill(PANEL);
    graphics.drawRect(0, 0, WIDTH, HEIGHT);
    graphics.endFill();
    const char* labels[] = {"Input", "Edit", "Output"};
    for (int index = 0; index < 3; ++index) {
        _tabs[size_t(index)] =
            std::make_shared<ToolButton>(labels[index], TAB_WIDTH, [this, index] { showTab(index); });
        _tabs[size_t(index)]->x = tabLeft(index);
        _tabs[size_t(index)]->y = TAB_TOP;
    }
    status->format.size = 13;
    status->format.color = STATUS_TEXT;
    status->wordWrap = true;
    status->setWidth(CONTENT_WIDTH);
    status->setHeight(60);
    status->x = MARGIN;
    status->y = HEIGHT - 70;
    status->mouseEnabled = false;
}

void MapController::init() {
    controller_input->init();
    controller_edit->init();
    controller_output->init();
    for (const auto& tab : _tabs)
        tab->init();
    showTab(0);
}

// The index goes straight into the panel array, so it must be 0, 1 or 2.
void MapController::showTab(int index) {
    const std::shared_ptr<platform::Sprite> panels[] = {controller_input, controller_edit, controller_output};
    for (const auto& panel : panels)
        if (panel->parent == this) removeChild(*panel);
    addChild(panels[index]);
    // The tabs and the status line are added after the panel, so that its background does not
    // cover them.
    for (int tab = 0; tab < 3; ++tab) {
        _tabs[size_t(tab)]->setSelected(tab == index);
        addChild(_tabs[size_t(tab)]);
    }
    addChild(status);
    _shown = index;
}

void MapController::setStatus(const std::string& text) {
    status->text = text;
}

// Each button moves `top` down by its height and the gap, so the returned y already includes the
// gap after the last button.
double MapController::addButtons(platform::Sprite& panel, const std::vector<ButtonRow>& buttons, double top) {
    for (const auto& [label, action] : buttons) {
        auto button = std::make_shared<ToolButton>(label, CONTENT_WIDTH, action);
        button->init();
        button->x = MARGIN;
        button->y = top;
        top += ToolButton::HEIGHT + BUTTON_GAP;
        panel.addChild(button);
    }
    return top;
}

void MapController::paintTabPanel(platform::Sprite& panel, int tabIndex) {
    platform::Graphics& g = panel.graphics;
    g.beginFill(TAB_PANEL);
    g.drawRect(0, TAB_ROW, WIDTH, HEIGHT - TAB_ROW);
    // The flap behind the panel's own tab runs from y 3 to y 34, where it meets the body and makes
    // tab and panel look like one piece.
    g.drawRect(tabLeft(tabIndex) - 3, TAB_TOP - 3, TAB_WIDTH + 6, TAB_ROW - TAB_TOP + 3);
    g.endFill();
}

} // namespace zarn::mapwriter
