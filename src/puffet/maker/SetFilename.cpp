/*
 * Asks for a level name and saves the editor's level under it. A click on the button and ENTER
 * both end in save, which checks the name, asks once before replacing a file, and then has the
 * editor write it. The dialog closes on success or cancel; otherwise it stays open, with a message
 * when a name is refused, needs confirming or fails to save.
 */
#include "puffet/maker/SetFilename.h"

#include "platform/Keyboard.h"
#include "platform/KeyboardFocus.h"
#include "puffet/PuffetCore.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/maker/LocalLevelFile.h"
#include "puffet/maker/PuffetMaker.h"

namespace puffet::maker {

namespace {

constexpr uint32_t INPUT_TEXT = 0x6C63AC, WHITE = 0xFFFFFF;
constexpr double INPUT_WIDTH = 280, INPUT_HEIGHT = 48, NEXT_OFFSET = 280;

// The dialog lies over the editor, so the editor is the core's current menu; null when there is no
// core or another menu is current.
PuffetMaker* editor() {
    PuffetCore* core = PuffetCore::instance;
    return core ? dynamic_cast<PuffetMaker*>(core->menu.get()) : nullptr;
}

} // namespace

SetFilename::SetFilename() {
    input->type = platform::TextFieldType::Input;
    input->multiline = false;
    input->wordWrap = false;
    input->autoSize = platform::TextFieldAutoSize::None;
    input->mouseEnabled = true;
    input->background = true;
    input->backgroundColor = WHITE;
    input->format.color = INPUT_TEXT;
    input->setWidth(INPUT_WIDTH);
    input->setHeight(INPUT_HEIGHT);
    input->text.clear();
    tf_message->setWidth(720);
    nextButton = std::make_shared<PuffetMenuButton>("next");
    initAndAddTo(*nextButton, ButtonColour::BLUE, *buttons, "save");
    addChild(dim);
    addChild(input);
    addChild(tf_message);
    addChild(buttons);
}

void SetFilename::addBG() {
    // No background of its own: the editor stays in sight under the dimming.
}

void SetFilename::initBG() {
    PuffetMenu::initBG();
    update();
    platform::KeyboardFocus::set(input);
    // While the name is being typed the keys belong to the field, so the menu's cursor is held
    // until respondKeys finds that the field has lost focus.
    dpadCursorIsCaptured = true;
}

void SetFilename::update() {
    platform::Graphics& g = dim->graphics;
    // Cleared on each update, or the 0.6 black would pile up and the editor would grow darker
    // every time.
    g.clear();
    g.beginFill(0x000000, 0.6);
    g.drawRect(0, 0, stageWidth(), stageHeight());
    g.endFill();
    // Centred on the screen's middle; "next" centred 280 px right of it, the word on a name below.
    align(*input, "C_ABS", "C_ABS", int(-INPUT_WIDTH / 2), int(-INPUT_HEIGHT / 2));
    // The offset is to the button's centre, so half its width comes off: a button 64 wide starts
    // at 280 - 32 = 248.
    align(*buttons, "C_ABS", "C_ABS", int(NEXT_OFFSET - nextButton->width() / 2),
          int(-nextButton->height() / 2));
    align(*tf_message, "C_ABS", "C_ABS", int(-tf_message->width() / 2), int(INPUT_HEIGHT));
}

void SetFilename::_click(platform::MouseEvent& event) {
    // The target may be something other than a button, such as the text field; the cast then gives
    // null and the click is ignored here.
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (button && button->funcRef == "save") save();
}

void SetFilename::respondKeys(zarn::BroadcastEvent& event) {
    PuffetKeyController::recalibrate();
    PuffetKeyController::reset();
    if (event.keyCode == platform::Keyboard::ENTER) {
        save();
    } else if (event.keyCode == platform::Keyboard::ESCAPE) {
        cancel();
    } else if (!platform::KeyboardFocus::has(*input)) {
        dpadCursorIsCaptured = false;
        PuffetMenu::respondKeys(event);
    }
}

void SetFilename::save() {
    const std::string name = input->text;
    if (!LocalLevelFile::isAcceptedName(name)) {
        tf_message->text = "THAT NAME CANNOT BE A FILE NAME";
        return;
    }
    // The consent belongs to one exact name. Saving "a" twice replaces it, but after a first try
    // with "a", changing to an existing "b" asks again.
    if (LocalLevelFile::exists(name) && _confirmedOverwrite != name) {
        _confirmedOverwrite = name;
        tf_message->text = "A LEVEL OF THAT NAME EXISTS: SAVE AGAIN TO REPLACE IT";
        return;
    }
    PuffetMaker* maker = editor();
    if (!maker) return;
    auto self = shared_from_this(); // closing the dialog lets go of it
    const std::string previous = EditorState::currentLevelName;
    // save_tmx takes no argument, so the new name is put in EditorState before the call. A failed
    // save puts the old one back.
    EditorState::currentLevelName = name;
    if (!maker->save_tmx()) {
        EditorState::currentLevelName = previous;
        tf_message->text = "SAVING FAILED: THE LEVEL FILE WAS NOT WRITTEN";
        return;
    }
    if (PuffetCore* core = PuffetCore::instance) core->clearOverlay();
}

void SetFilename::cancel() {
    auto self = shared_from_this(); // closing the dialog lets go of it
    if (PuffetCore* core = PuffetCore::instance) core->clearOverlay();
}

} // namespace puffet::maker
