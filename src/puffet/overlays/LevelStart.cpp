/*
 * Opens a level with a caption card or a tilt prompt, or goes almost straight into it. The
 * constructor chooses the route and sets a timer for it. The longer route runs from
 * showStartScreen, which plays the level in, to startScreenComplete, which either starts the level
 * or puts up the prompt that _rotate polls. Each route, and a click on the arrow, ends in
 * startLevel, where the pause panel replaces this one. Two flags let the play-in and the start
 * happen once each, however many timers, polls and clicks arrive.
 */
#include "puffet/overlays/LevelStart.h"

#include "platform/Runtime.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "puffet/PuffetCore.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/base/SheetImage.h"
#include "puffet/base/TouchInput.h"

#include <cmath>
#include <initializer_list>

namespace puffet::overlays {

namespace {

// Even the quick routes wait for a timer, because startLevel and showStartScreen call
// shared_from_this, which cannot work while the constructor is still running.
constexpr int64_t QUICK_START_MS = 50;
constexpr double CARD_FADE_SECONDS = 0.5;
constexpr double BACKGROUND_TURN_SECONDS = 0.4;
constexpr int CARD_WIDTH = 384, CARD_HEIGHT = 128;
constexpr int64_t ROTATE_POLL_MS = 100;
constexpr double PROMPT_FADE_SECONDS = 0.5, PROMPT_FADE_DELAY = 0.5;
// At a poll every 100 ms this makes 50 degrees a second, a full turn in 7.2 s.
constexpr double IDLE_ARROW_TURN = 5; // degrees a poll, without tilt control
constexpr double INSTRUCTIONS_ABOVE_CENTRE = 128;

platform::Runtime& runtime() {
    return *platform::Runtime::current();
}

std::shared_ptr<platform::Bitmap> picture(const std::string& key) {
    auto image = sheetImage(key);
    return std::make_shared<platform::Bitmap>(image ? image : std::make_shared<platform::BitmapData>(1, 1),
                                              true);
}

} // namespace

// An empty caption does more than leave the text blank: it makes the constructor skip the card.
std::string LevelStart::caption() {
    PuffetCore* core = PuffetCore::instance;
    if (!core || Config::isPlayback) return "";
    // A side effect to know about: with no pack chosen yet, asking for the caption selects the
    // first configured one.
    if (!core->currentGame() && !Config::games.empty()) core->setCurrentGame(Config::games.front());
    const std::string returnTo = core->returnToScreen();
    if (returnTo == "editor") return "";
    if (returnTo == "browser")
        return core->currentSharedLevelName() + "\nby " + core->currentSharedLevelAuthor();
    const auto* pack = core->currentGame();
    const int world = core->currentWorld();
    // Without a pack, or with a world outside it, the total reads 0 instead of indexing past the
    // list. Levels count from 0, so the first of twenty reads "Puzzle 1/20".
    const size_t levels = pack && world >= 0 && size_t(world) < pack->worlds().size()
                              ? pack->worlds()[size_t(world)].levels.size()
                              : 0;
    return "Puzzle " + std::to_string(core->currentLevel() + 1) + "/" + std::to_string(levels);
}

bool LevelStart::deviceUpright() {
    // The bounds are exclusive on both sides: 5 and 355 count as upright, while 0, 10 and 350 do
    // not.
    const double angle = TouchInput::currentAngle;
    return (angle > 0 && angle < 10) || (angle > 350 && angle < 360);
}

LevelStart::LevelStart() {
    const PuffetCore* core = PuffetCore::instance;
    // The two characters take turns: index 0, shown as puzzle 1, gets the first and index 1 the
    // second. Without a core it is the first.
    characterSprite = picture(!core || core->currentLevel() % 2 == 0 ? "puffet" : "vaviz");
    spacer =
        std::make_shared<platform::Bitmap>(std::make_shared<platform::BitmapData>(CARD_WIDTH, CARD_HEIGHT));
    initAndAddTo(*startBtn, ButtonColour::BLUE, *startBtnContainer, "start");
    // Puts the button's middle on the container's origin, so that rotating the container turns the
    // arrow on the spot. Truncation keeps whole pixels: a width of 65 gives -32.
    startBtn->x = -std::trunc(startBtn->width() / 2);
    startBtn->y = -std::trunc(startBtn->height() / 2);
    tf_character->setWidth(gridTiny(12));
    tf_character->text = caption();
    startInstructions = picture("this_way_up_to_start");
    startBtnContainer->rotation = TouchInput::currentAngle;
    startBtnContainer->visible = true;

    // The order of these tests matters: the image saver skips the card even when there is a
    // caption, and the tilt check counts only when there is none.
    if (Config::isImageSaver) {
        runtime().timers.setTimeout(
            QUICK_START_MS, [this] { startLevel(); }, &tasks);
    } else if (!tf_character->text.empty()) {
        loadingScreenContainer->addChild(spacer);
        loadingScreenContainer->addChild(characterSprite);
        loadingScreenContainer->addChild(tf_character);
        showLoadScreen();
        runtime().timers.setTimeout(
            minimumTimeToStart, [this] { showStartScreen(); }, &tasks);
    } else if (!Config::accelerometerActive() || deviceUpright()) {
        runtime().timers.setTimeout(
            QUICK_START_MS, [this] { startLevel(); }, &tasks);
    } else {
        // No card to show, but the device is tilted: showStartScreen still plays the level in and
        // leads to the prompt.
        runtime().timers.setTimeout(
            QUICK_START_MS, [this] { showStartScreen(); }, &tasks);
    }
}

void LevelStart::initBG() {
    PuffetMenu::initBG();
    // Positions within the card, which is 384 wide: a picture of 64 by 64 goes to x 160 and y 16,
    // and the text starts at 16 + 80 = 96, a quarter of the picture's height below it.
    characterSprite->x = std::trunc((CARD_WIDTH - characterSprite->width()) / 2);
    characterSprite->y = std::trunc(characterSprite->width() / 4);
    tf_character->x = 0;
    tf_character->y = characterSprite->y + 1.25 * characterSprite->height();
    align(*loadingScreenContainer, "C", "C");
    // The arrow and the instructions are placed now although they may never be shown, since
    // startScreenComplete adds them without placing them.
    align(*startBtnContainer, "C_ABS", "C_ABS");
    align(*startInstructions, "C", "C_ABS", 0, -int(INSTRUCTIONS_ABOVE_CENTRE));
}

void LevelStart::showLoadScreen() {
    if (startBtnContainer->parent == this) removeChild(*startBtnContainer);
    addChild(loadingScreenContainer);
}

void LevelStart::showStartScreen() {
    if (_playedIn) return;
    _playedIn = true;
    // Plays the level in only if the stage still has its first pass ahead.
    if (PuffetCore* core = PuffetCore::instance)
        if (PuffetStage* stage = core->stage(); stage && stage->_firstPass) stage->firstPass();
    auto self = std::static_pointer_cast<LevelStart>(shared_from_this());
    runtime().tweens.to(platform::TweenTarget(loadingScreenContainer.get(), self), CARD_FADE_SECONDS,
                        {platform::TweenProperty::number("alpha", loadingScreenContainer->alpha, 0)},
                        {.group = &tasks});
    // The next step hangs on a timer of the same 500 ms as the fade, not on the fade's own end.
    runtime().timers.setTimeout(
        int64_t(CARD_FADE_SECONDS * 1000), [this] { startScreenComplete(); }, &tasks);
    // Turns the background level by the shorter way, so 350 goes up through 360 rather than back
    // through 0. At 0.4 s it is done before the 0.5 s step to startScreenComplete.
    if (const auto& holder = Assets::background_container)
        runtime().tweens.to(holder, BACKGROUND_TURN_SECONDS,
                            {platform::TweenProperty::shortRotation("rotation", holder->rotation, 0)},
                            {.group = &tasks});
}

void LevelStart::startScreenComplete() {
    if (Config::noRotation || !Config::accelerometerActive()) {
        startLevel();
        return;
    }
    if (loadingScreenContainer->parent == this) removeChild(*loadingScreenContainer);
    auto self = std::static_pointer_cast<LevelStart>(shared_from_this());
    for (const auto& prompt : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
             startBtnContainer, startInstructions}) {
        // Made invisible before it is added, or it would show at full strength during the half
        // second before its fade begins.
        prompt->alpha = 0;
        addChild(prompt);
        runtime().tweens.to(platform::TweenTarget(prompt.get(), self), PROMPT_FADE_SECONDS,
                            {platform::TweenProperty::number("alpha", prompt->alpha, 1)},
                            {.delay = PROMPT_FADE_DELAY, .group = &tasks});
    }
    // Polling starts at once, while the prompts are still waiting to fade in, so a device already
    // upright starts the level before they appear.
    rotateInt = runtime().timers.setInterval(
        ROTATE_POLL_MS, [this] { _rotate(); }, &tasks);
}

void LevelStart::_rotate() {
    startBtnContainer->visible = true;
    if (Config::accelerometerActive())
        startBtnContainer->rotation = TouchInput::currentAngle;
    else
        startBtnContainer->rotation += IDLE_ARROW_TURN;
    if (deviceUpright()) startLevel();
}

void LevelStart::_click(platform::MouseEvent& event) {
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (!button || button->funcRef != "start") return;
    auto self = std::static_pointer_cast<LevelStart>(shared_from_this());
    // The level starts when the arrow has faded, half a second after the click, unless a poll
    // finds the device upright first. Until then each step of the fade has the camera follow its
    // target.
    runtime().tweens.to(platform::TweenTarget(startBtnContainer.get(), self), CARD_FADE_SECONDS,
                        {platform::TweenProperty::number("alpha", startBtnContainer->alpha, 0)},
                        {.onUpdate =
                             [] {
                                 if (PuffetCore::instance)
                                     if (PuffetStage* stage = PuffetCore::instance->stage())
                                         stage->followCameraTarget();
                             },
                         .onComplete = [this] { startLevel(); },
                         .group = &tasks});
}

void LevelStart::startLevel() {
    if (_started) return;
    // Set before anything else, so that a call arriving while the overlay is being replaced
    // returns at once.
    _started = true;
    runtime().timers.clear(rotateInt);
    PuffetCore* core = PuffetCore::instance;
    if (!core) return;
    // Replacing the overlay tears this card down; keep it alive to the end of this call.
    auto self = shared_from_this();
    PuffetStage* stage = core->stage();
    // The pause panel takes over first, then the key state is reset, and only then does the level
    // run, so it begins with its overlay in place and its keys reset.
    core->showOverlay("pause");
    PuffetKeyController::reset();
    if (stage) stage->startLevel();
}

} // namespace puffet::overlays
