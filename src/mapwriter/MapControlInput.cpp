/*
 * Builds the tab's two labelled text fields and, below them, a column of buttons that pass
 * straight on to the tool. The fields start with the class names held in MapWriter::metaXML when
 * init runs, and a character filter keeps out what a qualified name cannot contain. The vertical
 * positions are all derived from the top of the content area and the label and field heights.
 */
#include "mapwriter/MapControlInput.h"

#include "mapwriter/MapController.h"
#include "mapwriter/MapTool.h"
#include "mapwriter/MapWriter.h"

namespace zarn::mapwriter {

namespace {

// Every printable character that cannot stand in a qualified class name; the space among them.
std::string refusedInClassNames() {
    std::string refused;
    // Runs over codes 32 to 126: a name such as puffet.blocks.Wall can be typed, while '-', '/'
    // and the space are refused.
    for (char c = ' '; c < 127; ++c)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') refused += c;
    return refused;
}

constexpr double FIELD_HEIGHT = 24, LABEL_HEIGHT = 18;
constexpr uint32_t LABEL_TEXT = 0x303030, FIELD_EDGE = 0x8C8C8C;

} // namespace

MapControlInput::MapControlInput(MapTool& tool) : _tool(tool) {}

void MapControlInput::init() {
    MapController::paintTabPanel(*this, 0);
    const double top = MapController::CONTENT_TOP;
    tf_class = _field("Class", top, MapWriter::metaXML.ref);
    // One label, one field and a gap of 14 make a step of 56, so with the content starting at 50
    // this label sits at 106 and the buttons begin at 170.
    tf_baseClass = _field("Base Class", top + LABEL_HEIGHT + FIELD_HEIGHT + 14, MapWriter::metaXML.base);
    MapController::addButtons(*this,
                              {{"Load IMG", [this] { _tool.loadIMG(); }},
                               {"Load TMX", [this] { _tool.loadTMX(); }},
                               {"Load Z2D", [this] { _tool.loadZ2D(); }},
                               {"Load Texture", [this] { _tool.loadTexture(); }}},
                              top + 2 * (LABEL_HEIGHT + FIELD_HEIGHT + 14) + 8);
}

// Adds the caption and the input below it to the panel but returns only the input, the part whose
// text is needed later.
std::shared_ptr<platform::TextField> MapControlInput::_field(const std::string& label, double top,
                                                             const std::string& text) {
    auto caption = std::make_shared<platform::TextField>();
    caption->text = label;
    caption->format.size = 13;
    caption->format.color = LABEL_TEXT;
    caption->setWidth(MapController::CONTENT_WIDTH);
    caption->setHeight(LABEL_HEIGHT);
    caption->x = MapController::MARGIN;
    caption->y = top;
    caption->mouseEnabled = false;
    addChild(caption);

    auto field = std::make_shared<platform::TextField>();
    field->type = platform::TextFieldType::Input;
    field->text = text;
    field->format.size = 14;
    field->border = true;
    field->borderColor = FIELD_EDGE;
    field->background = true;
    field->refusedCharacters = refusedInClassNames();
    field->setWidth(MapController::CONTENT_WIDTH);
    field->setHeight(FIELD_HEIGHT);
    field->x = MapController::MARGIN;
    field->y = top + LABEL_HEIGHT;
    addChild(field);
    return field;
}

} // namespace zarn::mapwriter
