/*
 * Runs one level from construction to tear-down: it builds bodies from a level document, steps
 * them each frame, turns the world on the gravity keys, keeps the undo list and plays the level in
 * and out. The constructor resets the counters shared between stages and leaves a Start pause that
 * startLevel lifts. A turn, a panel and a win each pause the stage with a reason of their own, and
 * it runs again once none is left. Timers and tweens share one task group, so that end and the
 * destructor can cancel callbacks that hold the stage.
 */
#include "puffet/base/PuffetStage.h"

#include "mapwriter/MapWriter.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "puffet/StageSizeManager.h"
#include "puffet/Timekeeper.h"
#include "puffet/Tracking.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/TouchInput.h"
#include "puffet/blocks/ColourClear.h"
#include "puffet/players/Player.h"
#include "puffet/puzzles/Ambrosia.h"
#include "puffet/puzzles/GrabField.h"
#include "puffet/puzzles/NoBlockField.h"
#include "puffet/puzzles/Pipe.h"
#include "puffet/puzzles/Portal.h"
#include "puffet/puzzles/Star.h"
#include "puffet/sprites/PlayerSprite.h"
#include "zarn2D/ClassCast.h"
#include "zarn2D/LevelXml.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/Z2dDocument.h"
#include "zarn2D/events/EventManager.h"
#include "zarn2D/rendering/AnimatedBitmap.h"
#include "zarn2D/rendering/AutoPainter.h"
#include "zarn2D/rendering/Render.h"
#include "zarn2D/rendering/TileLayerPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace puffet {

using platform::TweenProperty;
using zarn::ZarnObj;

namespace {

constexpr int KEY_W = 87, KEY_A = 65, KEY_S = 83, KEY_D = 68;
// The pause panel's egg counters lose their tint towards this colour at amount 0: their own colours.
constexpr uint32_t EGG_TINT = 0x3E8FAB;

// Replaces the first occurrence of `from`, if any.
bool replaceFirst(std::string& text, std::string_view from, std::string_view to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A word found anywhere after the first character.
bool containsAfterFirst(const std::string& text, std::string_view word) {
    return text.size() > 1 && text.find(word, 1) != std::string::npos;
}

// Type-name suffixes that are the construction argument, not part of a class name, in the order they
// are stripped.
constexpr std::array<std::pair<std::string_view, std::string_view>, 37> SUFFIX_STRIPS = {{
    {"ExitUp", "Exit"},
    {"ExitDown", "Exit"},
    {"ExitLeft", "Exit"},
    {"ExitRight", "Exit"},
    {"LaserUp", "Laser"},
    {"LaserDown", "Laser"},
    {"LaserLeft", "Laser"},
    {"LaserRight", "Laser"},
    {"SpikesUp", "Spikes"},
    {"SpikesDown", "Spikes"},
    {"SpikesLeft", "Spikes"},
    {"SpikesRight", "Spikes"},
    {"ClockwiseUp", "Clockwise"},
    {"ClockwiseDown", "Clockwise"},
    {"ClockwiseLeft", "Clockwise"},
    {"ClockwiseRight", "Clockwise"},
    {"FigureEightLeft", "FigureEight"},
    {"FigureEightRight", "FigureEight"},
    {"FigureEightReversedLeft", "FigureEightReversed"},
    {"FigureEightReversedRight", "FigureEightReversed"},
    {"UdUp", "Ud"},
    {"UdDown", "Ud"},
    {"LrLeft", "Lr"},
    {"LrRight", "Lr"},
    {"PortalUp", "Portal"},
    {"PortalDown", "Portal"},
    {"PortalLeft", "Portal"},
    {"PortalRight", "Portal"},
    {"WeightedPistonUp", "WeightedPiston"},
    {"WeightedPistonDown", "WeightedPiston"},
    {"WeightedPistonLeft", "WeightedPiston"},
    {"WeightedPistonRight", "WeightedPiston"},
    {"PipeUpLeft", "Pipe"},
    {"PipeUpRight", "Pipe"},
    {"PipeDownLeft", "Pipe"},
    {"PipeDownRight", "Pipe"},
    {"FlipperUp", "Flipper"},
}};
// The counter-clockwise strips find nothing once the clockwise ones have run; the riser's and the
// flipper's last forms follow.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> LATE_STRIPS = {{
    {"FlipperDown", "Flipper"},
    {"RiserUp", "Riser"},
    {"RiserDown", "Riser"},
}};

// Classes whose type name may carry a colour letter; the plain ColourClear keeps the empty letter.
struct LetterFamily {
    std::string_view name;
    const char* plainLetter;
};
constexpr std::array<LetterFamily, 3> LETTER_FAMILIES = {{
    {"puffet.blocks.ColourClear", ""},
    {"puffet.puzzles.Key", "A"},
    {"puffet.puzzles.Door", "A"},
}};

// Families of level objects are told apart by class name: every subclass's name starts with its
// family's (ButtonUp is a Button, PistonUpReversed a Piston).
bool isFamily(const ZarnObj& body, std::string_view family) {
    return std::string_view(body.className).starts_with(family);
}

// Level angles of the container and background angles under tilt control, by gravity key.
double levelAngle(int key) {
    if (key == KEY_A) return -90;
    if (key == KEY_D) return 90;
    if (key == KEY_W) return 180;
    return 0;
}
// For A and D the sign is opposite to levelAngle, because here the background turns in place of
// the level.
double backgroundAngle(int key) {
    if (key == KEY_A) return 90;
    if (key == KEY_D) return -90;
    if (key == KEY_W) return 180;
    return 0;
}

bool isOpposite(int a, int b) {
    return (a == KEY_A && b == KEY_D) || (a == KEY_D && b == KEY_A) || (a == KEY_W && b == KEY_S) ||
           (a == KEY_S && b == KEY_W);
}

std::string gravityLetter(int key) {
    if (key == KEY_A) return "A";
    if (key == KEY_D) return "D";
    if (key == KEY_W) return "W";
    return "S";
}

// A stable seed for the level's gameplay stream from its name.
uint64_t levelSeed(const std::string& name) {
    // Folds each byte in with a xor and a multiplication, so the order of the letters counts.
    // Unsigned overflow wraps by definition, which makes the same name give the same seed on each
    // run.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// The value is handled as milliseconds in spite of the getter's name: the time log and the score
// take it as it is. It is 0 without a controller.
uint32_t levelMilliseconds() {
    return PuffetStage::core ? PuffetStage::core->timekeeper().getLevelSeconds() : 0;
}

} // namespace

PuffetStage::PuffetStage(const LevelObjectRegistry& registry)
    : ZarnStage(registry.engineTable()), _catalogue(registry) {
    // Scale 2 and alpha 0 are the start of the play-in: firstPass tweens the container from here
    // to cameraScale and full alpha.
    if (core) {
        platform::Sprite& container = core->levelContainer();
        container.rotation = 0;
        container.scaleX = container.scaleY = 2;
        container.alpha = 0;
    }
    instance = this;
    settleLateOverlaps = true;
    // These flags and the counters below are static, so a new stage would inherit the last one's
    // values if they were not cleared here.
    _pistonsMoving = _movementBlocked = _puffetIsGrabbed = _clearColoursToWin = _enemiesToWin = false;
    _puffetMoves = _maxMoves = _puffetInvincibleOff = _puffetsMoving = 0;
    _shaking = 0;
    zarn::rendering::Render::defaultTileSize = _tileWidth;
    zarn::rendering::Render::defaultTilesetWidth = 8;
    puzzles::Star::starsCollected = puzzles::Star::starsInLevel = 0;
    blocks::ColourClear::colorClearsInLevel = 0;
    // Seeding by level name makes the gameplay stream start alike on each attempt at the same
    // level.
    platform::Random::gameplay().seed(levelSeed(core ? core->currentLevelName() : std::string()));
    PuffetKeyController::currentGravity = Config::gameKey_S;
    if (core) core->levelContainer().rotation = 0;
    // While Start is in the set, releasing another reason cannot set the level going; startLevel
    // takes it out once the level-start card hands over.
    _pauseReasons = {PauseReason::Start};
    zarn::EventManager::listen(nullptr, "keyPress",
                               zarn::EventHandler::bind(this, &PuffetStage::respondKeys));
    zarn::EventManager::listen(nullptr, "screenshake",
                               zarn::EventHandler::bind(this, &PuffetStage::screenShake));
    PuffetKeyController::tap(Config::gameKey_S);
}

// The handlers and the pending tasks refer to this stage, so both are withdrawn before it goes.
// The overlays hang on the runtime's stage rather than on display, so they have to be taken off
// one by one. instance is cleared only if it still points here, as a newer stage may already have
// taken it.
PuffetStage::~PuffetStage() {
    zarn::EventManager::stopListen(nullptr, "keyPress",
                                   zarn::EventHandler::bind(this, &PuffetStage::respondKeys));
    zarn::EventManager::stopListen(nullptr, "screenshake",
                                   zarn::EventHandler::bind(this, &PuffetStage::screenShake));
    tasks.cancelAll();
    for (const auto& overlay : _overlays)
        if (overlay->parent) overlay->parent->removeChild(*overlay);
    if (instance == this) instance = nullptr;
}

platform::TimerId PuffetStage::setTimeout(int64_t ms, std::function<void()> callback) {
    platform::Runtime* runtime = platform::Runtime::current();
    // Without a runtime, or once the level has ended, the callback is dropped and 0 returned, so
    // tear-down cannot queue new work. Otherwise the timer joins tasks and is cancelled with them;
    // clearTimeout ignores the 0.
    if (!runtime || _ended) return 0;
    return runtime->timers.setTimeout(ms, std::move(callback), &tasks);
}

void PuffetStage::clearTimeout(platform::TimerId id) {
    if (platform::Runtime* runtime = platform::Runtime::current(); runtime && id) runtime->timers.clear(id);
}

platform::TweenId PuffetStage::tween(platform::TweenTarget target, double seconds,
                                     std::vector<platform::TweenProperty> properties,
                                     platform::TweenOptions options) {
    platform::Runtime* runtime = platform::Runtime::current();
    if (!runtime || _ended) return 0;
    // Replaces any group the caller set: the callbacks use this stage and its sprites, so a tween
    // must not outlive the stage's tasks.
    options.group = &tasks;
    return runtime->tweens.to(std::move(target), seconds, std::move(properties), std::move(options));
}

// ---- Building a level -------------------------------------------------------------------------------

PuffetStage::BlockSpec PuffetStage::parseTypeName(const std::string& typeName, int levelIndex) {
    // Splits a type name into the class to create and its construction argument. For example
    // gravity.puzzles.ExitUp becomes puffet.puzzles.ExitUp, the word Up sets direction 38, the
    // strip leaves puffet.puzzles.Exit, and the argument takes the Direction form with 38. The
    // words have to be read before the strips remove them.
    BlockSpec spec;
    std::string name = typeName;
    replaceFirst(name, "gravity.", "puffet.");
    const std::string named = name;
    // Brings the character names to one common form, then picks by the parity of the level index:
    // on level 3 puffet.players.Blue becomes puffet.players.Vaviz, on level 2
    // puffet.players.Puffet. An index of -1, used without a controller, counts as even.
    for (std::string_view word : {".Blue", ".Vaviz", ".Puffet"})
        replaceFirst(name, word, ".Player");
    replaceFirst(name, ".Player", levelIndex >= 0 && levelIndex % 2 == 1 ? ".Vaviz" : ".Puffet");
    // A class the character rule would turn into a name no class bears keeps its own: the caged partner
    // on the first character's levels, the gravity walker on the second's.
    if (!LevelObjectRegistry::isKnown(name) && LevelObjectRegistry::isKnown(named)) name = named;

    // Settings leave before the direction words and strips are applied, so _applySetting compares
    // the whole name.
    if (lowerCase(name).find("settings") != std::string::npos) {
        spec.className = name;
        spec.isSettings = true;
        return spec;
    }

    // The four tests run in a fixed order and a later hit overwrites direction, while the two
    // words are kept apart. PipeUpLeft therefore ends with direction 38, vertical UP and
    // horizontal LEFT, and the pipe's argument uses just the words.
    int direction = 0;
    std::string vertical, horizontal;
    if (containsAfterFirst(name, "Left")) direction = 37, horizontal = "LEFT";
    if (containsAfterFirst(name, "Right")) direction = 39, horizontal = "RIGHT";
    if (containsAfterFirst(name, "Up")) direction = 38, vertical = "UP";
    if (containsAfterFirst(name, "Down")) direction = 40, vertical = "DOWN";

    // The colour letter travels in vertical, replacing any direction word. KeyC gives the class
    // Key with letter C, a plain Key gives A, and a plain ColourClear gives the empty letter.
    // Letters outside A to F are not split off, so such a name goes on unchanged.
    for (const LetterFamily& family : LETTER_FAMILIES) {
        if (name == family.name) {
            vertical = family.plainLetter;
            break;
        }
        if (name.size() == family.name.size() + 1 && name.starts_with(family.name) && name.back() >= 'A' &&
            name.back() <= 'F') {
            vertical = std::string(1, name.back());
            name.pop_back();
            break;
        }
    }

    // Families that are missing from the table keep their suffix as part of the class name:
    // WeightedPistonUp becomes WeightedPiston with a direction argument, whereas PistonUp stays
    // PistonUp and gets no argument.
    for (const auto& [from, to] : SUFFIX_STRIPS)
        replaceFirst(name, from, to);
    for (std::string_view counter :
         {"CounterClockwiseUp", "CounterClockwiseDown", "CounterClockwiseLeft", "CounterClockwiseRight"})
        replaceFirst(name, counter, "CounterClockwise");
    for (const auto& [from, to] : LATE_STRIPS)
        replaceFirst(name, from, to);

    spec.className = name;
    const std::string lower = lowerCase(name);
    const auto has = [&](std::string_view part) { return lower.find(part) != std::string::npos; };
    BlockArgument& argument = spec.argument;
    // The first match decides the form. The search covers the whole lower-case name, package
    // included, so enemies matches anything in a package of that name. A class of the last group
    // without a direction word keeps the default argument.
    if (has("colourclear") || has(".key") || has("door")) {
        argument.form = BlockArgument::Form::Letter;
        argument.letter = vertical;
    } else if (has("pipe")) {
        argument.form = BlockArgument::Form::Words;
        argument.vertical = vertical;
        argument.horizontal = horizontal;
    } else if ((has("enemies") || has("portal") || has("exit") || has("spikes") || has("weightedpiston")) &&
               direction != 0) {
        argument.form = BlockArgument::Form::Direction;
        argument.direction = direction;
    }
    return spec;
}

// Settings are placed in the level like objects but only change the stage. The flags are simply
// raised, so a duplicate has no further effect, while each MoveCount adds one: three of them make
// _maxMoves 3. Other setting names are ignored.
void PuffetStage::_applySetting(const std::string& name) {
    if (name == "puffet.settings.Wrap") wrap = true;
    if (name == "puffet.settings.ClearColoursToWin") _clearColoursToWin = true;
    if (name == "puffet.settings.EnemiesToWin") _enemiesToWin = true;
    if (name == "puffet.settings.MoveCount") ++_maxMoves;
}

std::shared_ptr<ZarnObj> PuffetStage::defineBlock(const std::string& typeName, int x, int y, int width,
                                                  int height) {
    // Creates one body from a level object, with position and size given in tiles. It returns
    // nullptr for a setting, which has no body, and for a class the catalogue cannot create, which
    // is reported and skipped so that the rest of the level still loads.
    const BlockSpec spec = parseTypeName(typeName, core ? core->currentLevel() : -1);
    if (spec.isSettings) {
        _applySetting(spec.className);
        return nullptr;
    }
    const double px = double(x) * _tileWidth, py = double(y) * _tileHeight;
    const double pw = double(width) * _tileWidth, ph = double(height) * _tileHeight;

    const std::shared_ptr<ZarnObj> body = _catalogue.create(spec.className, spec.argument);
    if (!body) {
        _reportProblem(zarn::quotedForMessage(typeName) + ": " + _catalogue.report(spec.className) +
                       "; skipped");
        return nullptr;
    }
    body->setX(px);
    body->setY(py);
    body->setRect({px, py, pw, ph});
    body->id = objID(body);

    const std::string& name = spec.className;
    // The character built last becomes the camera target, since each one replaces the one before.
    // Names with Reversed in them are passed over. The camera moves there at once, which reads
    // bounds, so loadZ2D works those out before it builds.
    if (name.find(".players.") != std::string::npos && name.find("Reversed") == std::string::npos) {
        cameraTarget = body;
        followCameraTarget();
    }

    auto* block = dynamic_cast<PuffetBlock*>(body.get());
    const bool wallArt =
        name.find("Wall") != std::string::npos || name.find("PuffetBlock") != std::string::npos;
    // Once a painted level picture exists it already shows the walls, so wall blocks get no
    // graphics of their own. This relies on loadTMX setting bg before the bodies are built. The
    // parent check avoids adding a sprite that initGfx has already put on the display.
    if (block && (!wallArt || !bg)) {
        block->initGfx();
        if (body->sprite && body->sprite->parent != body->display.get())
            body->display->addChild(body->sprite);
    }

    // The order of objects in the level is meaningful: a piston is wired to the button or switch
    // built most recently before it. With the order button 1, piston, piston, button 2, piston,
    // the first two follow button 1 and the last follows button 2.
    if (isFamily(*body, "puffet.puzzles.Button") || isFamily(*body, "puffet.puzzles.Switch"))
        currentSwitch = body;
    if (block && isFamily(*body, "puffet.puzzles.Piston")) block->switchTarget = currentSwitch;
    // An exit starts closed; allowDoor makes it collidable, and also uses this flag to tell which
    // exits are still to be opened.
    if (isFamily(*body, "puffet.puzzles.Exit")) body->collidable = false;
    if (name == "puffet.puzzles.Portal") _pairPortal(body);
    if (body->hasRef("enemy")) ++enemiesInLevel;
    _placeAtDepth(name, *body);
    if (block) block->initPos();
    return body;
}

void PuffetStage::_pairPortal(const std::shared_ptr<ZarnObj>& body) {
    // Links portals in the order they are built: the first waits in currentPortal, the second is
    // joined to it both ways and clears the slot, so the third starts a new pair. An unpaired last
    // portal stays in the slot and gets no exit here.
    const auto portal = std::dynamic_pointer_cast<puzzles::Portal>(body);
    const auto waiting = std::dynamic_pointer_cast<puzzles::Portal>(currentPortal);
    if (!portal) return;
    if (!waiting) {
        currentPortal = body;
        return;
    }
    waiting->exit = portal;
    portal->exit = waiting;
    currentPortal = nullptr;
}

void PuffetStage::_placeAtDepth(const std::string& name, ZarnObj& body) {
    const bool beneath = containsAfterFirst(name, "Star") || containsAfterFirst(name, "GrabField") ||
                         containsAfterFirst(name, "Exit");
    if (!beneath) {
        display->addChild(body.display);
        return;
    }
    // Beneath everything built so far; above the background when there is no controller.
    display->addChildAt(body.display, core ? 0 : std::min(1, display->numChildren()));
}

std::vector<std::string> PuffetStage::loadZ2D(const zarn::Z2dDocument& document) {
    document.validate();
    // Bounds are the furthest right and bottom edges plus twice the smallest offset, which leaves
    // a margin around the level. With 32 px tiles, a single object at x 2 and width 3 ends at 160
    // and starts at 64, so the width is 160 + 128 = 288. An object at offset 0 still gives a
    // margin of 2 px in total.
    bounds.width = bounds.height = 0;
    double smallestX = 10000, smallestY = 10000;
    for (const zarn::Z2dObject& object : document.objects) {
        bounds.width = std::max(bounds.width, object.x * _tileWidth + object.width * _tileWidth);
        bounds.height = std::max(bounds.height, object.y * _tileHeight + object.height * _tileHeight);
        smallestX = std::min(smallestX, object.x * _tileWidth);
        smallestY = std::min(smallestY, object.y * _tileHeight);
    }
    bounds.width += 2 * std::max(1.0, std::trunc(smallestX));
    bounds.height += 2 * std::max(1.0, std::trunc(smallestY));

    std::vector<std::string> problems = ZarnStage::loadZ2D(document);
    for (const std::string& line : problems)
        std::fprintf(stderr, "level: %s\n", line.c_str());
    if (cameraTarget) display->addChild(cameraTarget->display);
    // The first undo entry holds the level as built, before any frame has run.
    saveState();
    sortObjectDepths();
    return problems;
}

void PuffetStage::sortObjectDepths() {
    // Works on a copy of the child list because setChildIndex reorders the real one during the
    // walk. Each body sent to index 0 goes beneath those sent before it, so that group ends up in
    // reverse order; pipes and keys sent to the top keep their order. Children without a body,
    // such as the painted picture, are passed over.
    const std::vector<std::shared_ptr<platform::DisplayObject>> children = display->children();
    for (const auto& child : children) {
        const auto found = std::find_if(objArray.begin(), objArray.end(),
                                        [&](const auto& body) { return body->display == child; });
        if (found == objArray.end()) continue;
        const ZarnObj& body = **found;
        if (dynamic_cast<const players::Player*>(&body) || body.hasRef("enemy") ||
            isFamily(body, "puffet.puzzles.Star") || isFamily(body, "puffet.triggers."))
            display->setChildIndex(*child, 0);
        else if (isFamily(body, "puffet.puzzles.Pipe") || isFamily(body, "puffet.puzzles.Key"))
            display->setChildIndex(*child, display->numChildren() - 1);
    }
}

void PuffetStage::addPaintedBG(const zarn::TmxProfile& map) {
    // Only a fallback: a picture that loadTMX has already painted from the map's own tilesets is
    // kept, and without either picture defineBlock lets the walls draw themselves.
    if (!bg && core) {
        if (const auto sheet = core->levelPackImage("forest_dirt_32"))
            bg = zarn::rendering::AutoPainter::getPaintedBG(map, *sheet, _tileWidth);
    }
    if (bg) display->addChildAt(bg, 0);
}

std::vector<std::string> PuffetStage::loadTMX(const zarn::TmxProfile& map) {
    // Converts the map to a level document for the bodies and paints its picture from the
    // tilesets. The picture has to come first, because defineBlock looks at bg to decide whether
    // walls need graphics. Problems with the art are only printed; the returned list holds those
    // of the objects.
    const zarn::Z2dDocument document = zarn::mapwriter::MapWriter::TMX_to_Z2D(map);
    document.validate();
    if (core) {
        std::vector<std::shared_ptr<platform::BitmapData>> images;
        std::vector<zarn::rendering::TileLayerPainter::Sheet> sheets;
        for (const zarn::TmxProfile::Tileset& tileset : map.tilesets) {
            images.push_back(core->levelPackImage(tileset.name + "_" + std::to_string(_tileWidth)));
            sheets.push_back({&tileset, images.back()});
        }
        std::vector<std::string> problems;
        if (auto art = zarn::rendering::TileLayerPainter::paintTilesets(map, sheets, _tileWidth, &problems))
            bg = std::make_shared<platform::Bitmap>(art);
        for (const std::string& line : problems)
            std::fprintf(stderr, "level art: %s\n", line.c_str());
    }
    addPaintedBG(map);
    std::vector<std::string> problems = loadZ2D(document);
    // Raises the camera target again, since sortObjectDepths at the end of loadZ2D has just sent
    // the players to index 0.
    if (cameraTarget) display->addChild(cameraTarget->display);
    return problems;
}

// ---- The frame step and the world turn -----------------------------------------------------------

void PuffetStage::pass() {
    if (_ended) {
        pause(PauseReason::Ended);
        return;
    }
    // Counted afresh each frame: a player counts when it moves in either axis, another body only
    // when it moves vertically. A player sliding sideways and a block falling make 2; a block
    // sliding sideways adds nothing.
    _puffetsMoving = 0;
    for (const auto& body : dynamicArray) {
        const bool playerMovingAcross = zarn::classCast<players::Player>(body.get()) && body->vecX() != 0;
        if (playerMovingAcross || body->vecY() != 0) ++_puffetsMoving;
    }
    if (_movementBlocked) {
        // Cleared before the fields are tested, so that a block raised by those tests is kept for
        // the next frame. A field whose refreshed list is empty opens again, the others stay
        // invalid.
        _movementBlocked = false;
        for (const auto& body : staticArray)
            if (auto* field = zarn::classCast<puzzles::NoBlockField>(body.get())) {
                field->refreshAffectList();
                if (field->affectList.empty())
                    field->validate();
                else
                    field->invalidate(nullptr);
            }
    }
    _checkGrabbed();
    if (cameraTarget)
        followCameraTarget();
    else
        followCenter();
    // The grab check and the camera come before the engine's step, so they see the positions that
    // the previous frame left.
    ZarnStage::pass();
    // Colour blocks at rest meet the resting blocks beside them.
    const zarn::BodyList movers = dynamicArray;
    // The walk uses a copy of dynamicArray, so it stays valid if a meeting changes that list, and
    // isDead passes over blocks killed earlier in the same walk.
    for (const auto& body : movers)
        if (auto* colour = zarn::classCast<blocks::ColourClear>(body.get());
            colour && !colour->isDead && colour->vecX() == 0 && colour->vecY() == 0)
            colour->affectCheckExpanded();
    // pause and _turnTo both raise backgroundIsRotating, which keeps the lean from overwriting the
    // rotation while a turn is being tweened.
    if (Config::accelerometerActive() && !backgroundIsRotating) _leanBackground();
}

// The background leans a third of the way towards the device's tilt while the tilt stays within 60
// degrees of the background's resting angle.
void PuffetStage::_leanBackground() {
    if (!Assets::background_container) return;
    // Brings the difference into a range around 0 before it is divided. With last90 at 0 and the
    // device at 350 degrees, the difference is -350, becomes 10 after adding 360, and a third of
    // it sets the background to about -3.3 degrees.
    double angle = TouchInput::currentAngle;
    while (angle < 0)
        angle += 360;
    double lean = last90 - angle;
    while (lean < -90)
        lean += 360;
    lean /= 3;
    if (lean > -20 && lean < 20) Assets::background_container->rotation = last90 - lean;
}

// Grab fields and pipes that no longer hold the character let go; one that still holds it keeps the
// character grabbed for another frame.
void PuffetStage::_checkGrabbed() {
    // The list is refreshed first because bodies may have moved since the last frame. Only the
    // first entry decides: if it is a player, the grab goes on. A holder whose first entry is
    // something else is left as it is.
    const auto recheck = [this](auto& holder) {
        holder.refreshAffectList();
        if (holder.affectList.empty()) {
            holder.validate();
        } else if (zarn::classCast<players::Player>(holder.affectList.front().get())) {
            holder.invalidate(nullptr);
            _puffetIsGrabbed = true;
        }
    };
    if (!_puffetIsGrabbed) {
        for (const auto& body : staticArray)
            if (auto* field = zarn::classCast<puzzles::GrabField>(body.get())) field->validate();
        return;
    }
    // Starts from not grabbed and lets recheck raise the flag again, so the grab ends in the first
    // frame in which no holder has the player at the front of its list. The walk uses a copy of
    // staticArray in case a holder's change alters that list.
    _puffetIsGrabbed = false;
    const zarn::BodyList holders = staticArray;
    for (const auto& body : holders) {
        if (auto* field = zarn::classCast<puzzles::GrabField>(body.get())) recheck(*field);
        if (auto* pipe = zarn::classCast<puzzles::Pipe>(body.get())) recheck(*pipe);
    }
}

void PuffetStage::respondKeys(zarn::BroadcastEvent& message) {
    // A turn pauses the stage while it runs, so gravity keys that arrive during it are dropped
    // here rather than queued.
    if (paused) return;
    const int key = message.keyCode;
    if (key != Config::gameKey_W && key != Config::gameKey_A && key != Config::gameKey_S &&
        key != Config::gameKey_D)
        return;
    // Going to the opposite side is twice the angle of a quarter turn but gets only 1.5 times the
    // duration, so it spins faster.
    const double seconds = Config::rotationSpeed * (isOpposite(key, lastKey) ? 1.5 : 1);
    // Pressing the current gravity again is not counted or logged as a turn, although _turnTo
    // still runs below.
    if (key != lastKey) {
        ++Tracking::turnsThisGame;
        ++Tracking::turnsThisLevel;
        Tracking::logKey(gravityLetter(key));
        // Each time is followed by a comma, including the last; PuffetPlaybackRecording::split
        // drops the empty part this leaves.
        if (core) Tracking::timeLog += std::to_string(levelMilliseconds()) + ",";
    }
    lastKey = key;
    _turnTo(key, seconds);
}

void PuffetStage::_turnTo(int key, double seconds) {
    // Tilt control turns the world's background; otherwise the level itself turns.
    platform::Sprite* turned = nullptr;
    double angle = 0;
    if (Config::accelerometerActive()) {
        // Raised here and not only by the pause in onStart, so that _leanBackground cannot move
        // the background before the tween has begun. resume lowers it again.
        backgroundIsRotating = true;
        last90 = backgroundAngle(key);
        turned = Assets::background_container.get();
        angle = last90;
    } else if (core) {
        turned = &core->levelContainer();
        angle = levelAngle(key);
    }
    // Without a controller, or under tilt control without a background container, there is nothing
    // to turn: the key is remembered in lastKey, but no pause and no tap follow.
    if (!turned) return;
    platform::TweenOptions options;
    options.ease = platform::ease::backOut;
    options.overwrite = platform::Overwrite::None;
    options.onStart = [this] { pause(PauseReason::Turn); };
    // The camera is placed anew on each step, because the target's place on the screen shifts as
    // the container rotates.
    options.onUpdate = [this] { followCameraTarget(); };
    options.onComplete = [this] {
        // The order matters: the held arrows are translated before tapLastKey sends the gravity
        // key, so the level sees both in its new directions.
        resume(PauseReason::Turn);
        _remapHeldArrows();
        tapLastKey();
    };
    // Takes the shorter way round: from 180 to -90 the level moves through 90 degrees, not 270.
    tween({&turned->rotation}, seconds, {TweenProperty::shortRotation("rotation", turned->rotation, angle)},
          std::move(options));
}

void PuffetStage::_remapHeldArrows() {
    // Arrows pressed while the turn ran were taken as they came; they mean the level's new directions.
    std::vector<int> held;
    for (int arrow : {Config::gameKey_LEFT, Config::gameKey_UP, Config::gameKey_RIGHT, Config::gameKey_DOWN})
        if (PuffetKeyController::keyIsDown(arrow)) held.push_back(arrow);
    // All held arrows are released before any is pressed. In a single loop, with LEFT becoming UP
    // and UP becoming RIGHT, the UP pressed for LEFT would be released again when the old UP had
    // its turn.
    for (int arrow : held)
        PuffetKeyController::keyIsDown(arrow, false);
    for (int arrow : held)
        PuffetKeyController::keyIsDown(PuffetKeyController::transformKey(arrow), true);
}

void PuffetStage::pause() {
    pause(PauseReason::Panel);
}

// Leaving the panel also lifts a pause caused by lost focus. A turn or the level start keeps its
// own reason, so the stage may stay paused after this.
void PuffetStage::resume() {
    resume(PauseReason::Panel);
    resume(PauseReason::Focus);
}

void PuffetStage::pause(PauseReason reason) {
    // Reasons form a set, so repeating one has no further effect on it, and each has to be
    // released once. If a panel opens during a turn, the end of the turn removes Turn, Panel
    // remains, and the level stays still until the panel closes.
    _pauseReasons.insert(reason);
    Tracking::display("pausing");
    backgroundIsRotating = true;
    ZarnStage::pause();
}

void PuffetStage::resume(PauseReason reason) {
    _pauseReasons.erase(reason);
    // An ended level cannot be started again, even when its last reason is released.
    if (!_pauseReasons.empty() || _ended) return;
    backgroundIsRotating = false;
    ZarnStage::resume();
}

void PuffetStage::tapLastKey() {
    // Lifts the Turn pause before the tap. After a finished turn the reason is already gone and
    // erasing it again changes nothing, but restartGravity may come here while it is still set.
    resume(PauseReason::Turn);
    if (core) PuffetKeyController::silentTap(lastKey);
}

void PuffetStage::restartGravity() {
    PuffetKeyController::reset();
    if (instance) instance->tapLastKey();
}

void PuffetStage::screenShake(zarn::BroadcastEvent& message) {
    if (!Config::screenShake) return;
    _shaking = Config::torvamicMode ? message.amount * 3 : message.amount;
    setTimeout(200, [this] { stopScreenShake(); });
}

void PuffetStage::stopScreenShake() {
    _shaking = 0;
}

void PuffetStage::killIfOutsideBounds() {
    if (!cameraTarget) return;
    ZarnObj& target = *cameraTarget;
    const double t = zarn::rendering::Render::defaultTileSize;
    if (wrap) {
        // Each jump lands inside the allowed range, so the next call does not send the target
        // straight back. With 32 px tiles and a width of 640, an x of -33 moves to 639 and an x of
        // 673 to -31; the limits -32 and 672 themselves are still allowed.
        if (target.x() < -t) target.setX(bounds.width - 1);
        if (target.x() > bounds.width + t) target.setX(-(t - 1));
        if (target.y() < -t) target.setY(bounds.height - 1);
        if (target.y() > bounds.height + t) target.setY(-(t - 1));
        return;
    }
    // Without wrap, the target dies once it is more than one tile beyond an edge.
    if (target.x() < -t) target.die();
    if (target.x() > bounds.width + t) target.die();
    if (target.y() < -t) target.die();
    if (target.y() > bounds.height + t) target.die();
}

void PuffetStage::followCameraTarget(double /*duration*/) {
    // The camera's settings are copied in on each call, because the target, the scale and the
    // shake can change between frames. Without a controller, a target or a runtime the view stays
    // put, and only the check of the bounds below can act.
    camera.cameraObject = display.get();
    camera.cameraTarget = cameraTarget.get();
    camera.shake = _shaking;
    camera.setScale(cameraScale);
    platform::Runtime* runtime = platform::Runtime::current();
    if (core && cameraTarget && runtime) {
        camera.cameraContainer = &core->levelContainer();
        camera.setStageBounds(StageSizeManager::width(), StageSizeManager::height());
        camera.setLevelBounds(bg.get(), bounds);
        camera.followCameraTarget();
        // The shake is added after the rounding, so it is neither rounded away nor part of the
        // position being rounded.
        camera.roundCameraPos();
        camera.addShake();
    }
    killIfOutsideBounds();
}

// Empty on purpose for the callers here: pass uses it when there is no target, and _zoomAway uses
// it so that the camera does not compete with the tween that moves the container to the middle.
void PuffetStage::followCenter() {}

void PuffetStage::snapToCenter() {}

void PuffetStage::resetAmbrosia() {
    for (const auto& body : staticArray)
        if (auto* ambrosia = dynamic_cast<puzzles::Ambrosia*>(body.get())) ambrosia->reset();
}

// ---- Snapshots ------------------------------------------------------------------------------------

void PuffetStage::saveState() {
    // A snapshot that take declines to make is not stored, so the undo list holds real states
    // only.
    if (auto state = StageState::take(*this)) stateArray.push_back(std::move(*state));
}

void PuffetStage::loadState() {
    // Goes back to the latest state that isSafe accepts. With A, B and C stored and C not safe, C
    // is thrown away and B is tried. When none is left the level restarts, and after an end or a
    // win nothing is undone.
    if (_ended || _won) return;
    while (!stateArray.empty()) {
        // Moved out before the pop, as a reference to the last element would dangle after it.
        const StageState state = std::move(stateArray.back());
        stateArray.pop_back();
        if (state.isSafe(*this)) {
            loadStateID(state);
            return;
        }
    }
    if (core) core->restartLevel();
}

void PuffetStage::loadStateID(const StageState& state) {
    state.apply(*this);
    if (!stateArray.empty()) stateArray.pop_back();
}

void PuffetStage::resetDoor() {
    for (const auto& child : display->children())
        for (const auto& body : objArray)
            if (body->display == child && isFamily(*body, "puffet.puzzles.Exit")) {
                // Undoes allowDoor: the exit can no longer be touched, and its picture returns to
                // the first frame of appear, ready to be opened again.
                body->collidable = false;
                if (auto art = std::dynamic_pointer_cast<zarn::rendering::AnimatedBitmap>(body->sprite))
                    art->gotoAndStop(0, "appear");
            }
}

void PuffetStage::onCollect(ZarnObj& star) {
    platform::Runtime* runtime = platform::Runtime::current();
    if (!runtime || _ended) return;
    const double t = _tileWidth;
    // The dots live on the runtime's stage, outside the turned and scaled level, so the egg's
    // centre is converted to stage coordinates.
    const platform::Point p = display->localToGlobal({star.x() + t / 2, star.y() + t / 2});
    // The egg counted last already includes this one.
    const double trayX = StageSizeManager::width() - (puzzles::Star::starsCollected + 0.5) * t,
                 trayY = 0.5 * t;
    platform::Random& random = platform::Random::cosmetic();
    for (int i = 0; i < 10; ++i) {
        const auto dot = _addDot(p.x, p.y, t / 4);
        // Two tweens at once: a scatter of up to five tiles each way, then the flight to the tray.
        platform::TweenOptions scatter;
        scatter.delay = random.next() * 0.2;
        // Both tweens change x, y and alpha of the same dot. Without None on each, starting the
        // second could cancel the first and the scatter would be lost.
        scatter.overwrite = platform::Overwrite::None;
        const double x = p.x + (random.next() - 0.5) * 10 * t, y = p.y + (random.next() - 0.5) * 10 * t;
        tween(dot, 0.6,
              {TweenProperty::number("alpha", dot->alpha, 0.7), TweenProperty::number("x", dot->x, x),
               TweenProperty::number("y", dot->y, y)},
              std::move(scatter));
        platform::TweenOptions gather;
        gather.delay = 0.2 + random.next() * 0.7;
        gather.overwrite = platform::Overwrite::None;
        // Only the flight removes the dot: it starts 0.2 s in at the earliest and lasts 1 s, so it
        // ends after the scatter, which is over by 0.8 s.
        gather.onComplete = [this, dot] { removeSprite(dot); };
        tween(dot, 1,
              {TweenProperty::number("alpha", dot->alpha, 0), TweenProperty::number("x", dot->x, trayX),
               TweenProperty::number("y", dot->y, trayY)},
              std::move(gather));
    }
    if (core) _lightEggCounters(puzzles::Star::starsCollected);
}

void PuffetStage::_lightEggCounters(int collected) {
    const auto counters = core->eggCounters();
    // The caller has checked core. Nothing is lit when the count does not match a counter or the
    // first counter does not exist, and this test also protects the index collected - 1 below.
    if (collected < 1 || collected > int(counters.size()) || !counters[0]) return;
    // Every tween here runs beside the others on the same counter and beside the panel's own tint.
    const auto beside = [](double delay) {
        platform::TweenOptions options;
        options.delay = delay;
        options.overwrite = platform::Overwrite::None;
        return options;
    };
    const auto& lit = counters[size_t(collected - 1)];
    tween(lit, 0.6,
          {TweenProperty::number("alpha", lit->alpha, 1),
           TweenProperty::tint(lit->colorTransform, EGG_TINT, 0)},
          beside(0.6));
    if (collected < int(counters.size())) return;
    // All found: the counters leave one by one, the last lit first.
    constexpr std::array<double, 3> FADE_DELAYS = {2, 1.8, 1.6};
    // The counter lit last starts to leave at 1.6 s, after its own lighting has finished at 0.6 +
    // 0.6 = 1.2 s. The tweens overlap on alpha for the same counters, hence no overwriting.
    for (size_t i = 0; i < counters.size(); ++i)
        tween(counters[i], 0.6, {TweenProperty::number("alpha", counters[i]->alpha, 0)},
              beside(FADE_DELAYS[i]));
}

void PuffetStage::onCollectSpecial(ZarnObj& trigger) {
    platform::Runtime* runtime = platform::Runtime::current();
    if (!runtime || _ended) return;
    const double t = _tileWidth;
    const platform::Rectangle& r = trigger.rect();
    const platform::Point p = display->localToGlobal({trigger.x() + r.width / 2, trigger.y() + r.height / 2});
    platform::Random& random = platform::Random::cosmetic();
    for (int i = 0; i < 15; ++i) {
        // Dot radii vary up to half a tile. Below, (0 to 1 minus 0.5) * 5 tiles spreads the dots
        // up to 2.5 tiles each way, and one tween both moves and fades them.
        const auto dot = _addDot(p.x, p.y, random.next() * t / 2);
        platform::TweenOptions scatter;
        scatter.delay = random.next() * 0.3;
        scatter.onComplete = [this, dot] { removeSprite(dot); };
        const double x = p.x + (random.next() - 0.5) * 5 * t, y = p.y + (random.next() - 0.5) * 5 * t;
        tween(dot, 0.6,
              {TweenProperty::number("alpha", dot->alpha, 0), TweenProperty::number("x", dot->x, x),
               TweenProperty::number("y", dot->y, y)},
              std::move(scatter));
    }
}

std::shared_ptr<platform::Shape> PuffetStage::_addDot(double x, double y, double radius) {
    auto dot = std::make_shared<platform::Shape>();
    dot->graphics.beginFill(0xD6E2D5);
    dot->graphics.drawCircle(0, 0, radius);
    dot->graphics.endFill();
    dot->x = x;
    dot->y = y;
    // Uses the current runtime unchecked, so callers have to test for it first, as both collect
    // methods do. Keeping the dot in _overlays lets end and the destructor remove it when its
    // tween is cancelled and never reaches removeSprite.
    platform::Runtime::current()->stage->addChild(dot);
    _overlays.push_back(dot);
    return dot;
}

// ---- Play-in, exit, win, play-out and tear-down ---------------------------------------------------

void PuffetStage::firstPass() {
    // Starts the play-in: after a second, the container turns upright, shrinks from scale 2 to
    // cameraScale and fades in within 0.3 s. The camera follows on each step so that the target
    // stays in view while the scale changes.
    ZarnStage::firstPass();
    addBG();
    if (core) {
        platform::Sprite& container = core->levelContainer();
        platform::TweenOptions options;
        options.delay = 1;
        options.onUpdate = [this] { followCameraTarget(); };
        options.onComplete = [this] { onPlayInComplete(); };
        bool& visible = container.visible;
        tween({&container}, 0.3,
              {TweenProperty::shortRotation("rotation", container.rotation, 0),
               TweenProperty::number("scaleX", container.scaleX, cameraScale),
               TweenProperty::number("scaleY", container.scaleY, cameraScale),
               TweenProperty::fade(container.alpha, visible, 1)},
              std::move(options));
    }
    if (const auto& fade = Assets::bgFade) {
        platform::TweenOptions options;
        options.delay = 1;
        tween(fade, 0.5, {TweenProperty::fade(fade->alpha, fade->visible, 1)}, std::move(options));
    }
    if (auto* player = dynamic_cast<players::Player*>(cameraTarget.get())) player->playStart();
}

void PuffetStage::onPlayInComplete() {
    // From here on the camera uses the configured scale; until now it used the one the play-in was
    // heading for.
    isPlayingIn = false;
    cameraScale = Config::cameraScale;
    if (core) core->playCurrentWorldMusic();
}

platform::Sprite* PuffetStage::_backgroundParent() const {
    platform::Runtime* runtime = platform::Runtime::current();
    // With a controller this is the parent of the level container, so the background lies beside
    // the level and does not turn with it.
    return core ? core->levelContainer().parent : runtime ? runtime->stage.get() : nullptr;
}

void PuffetStage::addBG() {
    const std::shared_ptr<platform::Bitmap>& background = Assets::background;
    platform::Runtime* runtime = platform::Runtime::current();
    if (!background || !runtime) return;
    // The background and its container are kept in Assets and outlast a stage, so the container is
    // created only once and then reused.
    if (!Assets::background_container) Assets::background_container = std::make_shared<platform::Sprite>();
    updateBG();
    platform::Sprite& holder = *Assets::background_container;
    holder.addChild(background);
    if (platform::Sprite* parent = _backgroundParent()) parent->addChildAt(Assets::background_container, 0);
    (core ? core->levelContainer() : *runtime->stage).addChild(display);
    if (Assets::bgFade) holder.addChild(Assets::bgFade);
    // Fades in only a background that is fully transparent; one that is already showing from an
    // earlier level stays as it is.
    if (background->alpha == 0)
        tween(background, 0.8, {TweenProperty::fade(background->alpha, background->visible, 1)});
}

void PuffetStage::drawBGAhead() {
    const std::shared_ptr<platform::Bitmap>& background = Assets::background;
    platform::Runtime* runtime = platform::Runtime::current();
    const platform::Sprite* parent = _backgroundParent();
    // Useful only before the first pass, when the background is not yet in the display tree; later
    // calls do nothing.
    if (!background || !background->bitmapData || !runtime || !parent || !_firstPass) return;
    if (!Assets::background_container) Assets::background_container = std::make_shared<platform::Sprite>();
    updateBG();
    // Builds the matrix the background will have once addBG has attached it, from the inside out:
    // the picture, then its container, then the parent. updateBG has to run first, because it sets
    // the size and offsets used here.
    const platform::Matrix toStage = platform::Matrix(background->transform())
                                         .concat(Assets::background_container->transform())
                                         .concat(parent->concatenatedMatrix());
    runtime->drawAhead(background->bitmapData, toStage, background->smoothing);
}

void PuffetStage::updateBG() {
    const std::shared_ptr<platform::Bitmap>& background = Assets::background;
    platform::Runtime* runtime = platform::Runtime::current();
    if (!background || !runtime || !background->bitmapData) return;
    // Square, at least the screen's larger side, never shrunk; centred on the container at the screen centre.
    const double side = std::max({double(StageSizeManager::width()), double(StageSizeManager::height()),
                                  background->width(), background->height()});
    // A square covers the screen equally well after a quarter turn. On a 1280 x 720 screen a 1024
    // px picture grows to 1280, and the offset of -640 puts its centre on the container's origin,
    // about which it rotates.
    background->setWidth(side);
    background->setHeight(side);
    background->x = -side / 2;
    background->y = -side / 2;
    if (Assets::background_container) {
        Assets::background_container->x = StageSizeManager::width() / 2.0;
        Assets::background_container->y = StageSizeManager::height() / 2.0;
    }
}

void PuffetStage::allowDoor() {
    platform::Runtime* runtime = platform::Runtime::current();
    const double t = zarn::rendering::Render::defaultTileSize;
    for (const auto& child : display->children()) {
        const auto found = std::find_if(objArray.begin(), objArray.end(),
                                        [&](const auto& body) { return body->display == child; });
        if (found == objArray.end()) continue;
        ZarnObj& exit = **found;
        // Skips exits that are already open, so calling this again does not replay the animation
        // and the flash.
        if (!isFamily(exit, "puffet.puzzles.Exit") || exit.collidable) continue;
        exit.collidable = true;
        if (auto art = std::dynamic_pointer_cast<zarn::rendering::AnimatedBitmap>(exit.sprite))
            art->playSequenceAndReturn("appear");
        if (!runtime) continue;
        const platform::Point p = display->localToGlobal({exit.x() + t / 2, exit.y() + t / 2});
        const double width = StageSizeManager::width(), height = StageSizeManager::height();

        auto sheet = std::make_shared<platform::Shape>();
        sheet->graphics.beginFill(0x000000, 0.4);
        sheet->graphics.drawRect(0, 0, width, height);
        sheet->graphics.endFill();
        sheet->alpha = 0;
        runtime->stage->addChild(sheet);
        _overlays.push_back(sheet);
        platform::TweenOptions options;
        // The dark sheet fades in for 0.6 s, then fadeSprite fades it out for another 0.6 s and
        // removes it.
        options.onComplete = [this, sheet] { fadeSprite(sheet); };
        tween(sheet, 0.6, {TweenProperty::fade(sheet->alpha, sheet->visible, 1)}, std::move(options));

        platform::Random& random = platform::Random::cosmetic();
        for (int dot = 0; dot < 20; ++dot) {
            // The dots start anywhere on the screen and gather at the middle of the exit, each
            // with its own delay of up to 0.4 s.
            const double x = random.next() * width, y = random.next() * height;
            _flyDot(x, y, p.x, p.y, random.next() * 0.4);
        }
    }
}

void PuffetStage::_flyDot(double fromX, double fromY, double toX, double toY, double delay) {
    platform::Runtime* runtime = platform::Runtime::current();
    if (!runtime) return;
    const double t = zarn::rendering::Render::defaultTileSize;
    auto dot = std::make_shared<platform::Shape>();
    dot->graphics.beginFill(0xD6E2D5);
    dot->graphics.drawCircle(0, 0, t / 4);
    dot->graphics.endFill();
    dot->x = fromX;
    dot->y = fromY;
    // Starts invisible, as the tween fades the dot in on its way.
    dot->alpha = 0;
    runtime->stage->addChild(dot);
    _overlays.push_back(dot);
    platform::TweenOptions options;
    options.delay = delay;
    options.onComplete = [this, dot] { removeSprite(dot); };
    tween(dot, 0.6,
          {TweenProperty::fade(dot->alpha, dot->visible, 1), TweenProperty::number("x", dot->x, toX),
           TweenProperty::number("y", dot->y, toY)},
          std::move(options));
}

void PuffetStage::fadeSprite(const std::shared_ptr<platform::Shape>& sheet) {
    platform::TweenOptions options;
    options.onComplete = [this, sheet] { removeSprite(sheet); };
    tween(sheet, 0.6, {TweenProperty::fade(sheet->alpha, sheet->visible, 0)}, std::move(options));
}

void PuffetStage::removeSprite(const std::shared_ptr<platform::Shape>& sheet) {
    sheet->graphics.clear();
    if (sheet->parent) sheet->parent->removeChild(*sheet);
    // Changes _overlays, so a loop over that list has to walk a copy, as end does.
    std::erase(_overlays, sheet);
}

void PuffetStage::winStage() {
    if (_won) return;
    // Set before anything else, so that touching the exit again during the play-out cannot record
    // the win twice; loadState also refuses to undo from now on.
    _won = true;
    // The Won reason keeps the level still during the play-out, even if a panel or focus pause is
    // released meanwhile.
    pause(PauseReason::Won);
    record(true);
    playOut(true);
    if (core && core->returnToScreen() == "editor") core->editorLevelWon();
}

void PuffetStage::record(bool completed) {
    LevelRecord result;
    result.completed = completed;
    result.file = core ? core->currentLevelName() : std::string();
    result.keyLog = Tracking::keyLog;
    result.timeLog = Tracking::timeLog;
    const uint32_t ms = levelMilliseconds();
    // Tracking::time is set before the checks below, so it is current even for a level that is not
    // stored.
    Tracking::time = Timekeeper::clockTime(ms);
    result.time = Tracking::time;
    result.moves = Tracking::movesThisLevel;
    result.turns = Tracking::turnsThisLevel;
    if (!core) return;
    const std::string returnTo = core->returnToScreen();
    if (returnTo == "browser")
        result.file =
            "PuffetMaker_" + core->currentSharedLevelAuthor() + "_" + core->currentSharedLevelName();
    // A run in the editor sends no score, earns no achievement and is not logged. A run from the
    // browser goes on, under the name composed above from author and level.
    if (returnTo == "editor") return;
    if (completed) core->uploadScore(ms);
    const auto award = [](const std::string& id) {
        Tracking::display(id + ", true");
        core->setAchievement(id);
    };
    // Finishing without a death counts only in a level that has enemies.
    if (Tracking::deathsThisLevel == 0 && enemiesInLevel > 0) award("FINISH_A_PUZZLE_WITHOUT_DYING");
    if (Tracking::turnsThisLevel == 0) award("FINISH_A_PUZZLE_WITHOUT_ROTATING");
    if (Tracking::turnsThisLevel >= 50) award("ROTATE_50_TIMES_IN_A_PUZZLE");
    core->log_recordLevel(result);
}

void PuffetStage::playOut(bool win) {
    _zoomAway([this, win] {
        // core is used unchecked here because _zoomAway attaches this callback only when there is
        // a controller.
        if (core->menuIsEditorOrBrowser())
            puffetMakerRemoveRender();
        else if (win)
            core->showOverlay("end");
        else
            core->restartLevel();
    });
}

void PuffetStage::_zoomAway(std::function<void()> then) {
    platform::Runtime* runtime = platform::Runtime::current();
    if (core && runtime) {
        platform::Sprite& container = core->levelContainer();
        platform::TweenOptions options;
        // The level stays on view for 2 s, then shrinks to 0.6 and fades out within 0.6 s before
        // then is called. Without a controller or a runtime, then is dropped and never runs.
        options.delay = 2;
        options.onUpdate = [this] { followCenter(); };
        options.onComplete = std::move(then);
        tween({&container}, 0.6,
              {TweenProperty::number("x", container.x, std::trunc(StageSizeManager::width() / 2.0)),
               TweenProperty::number("y", container.y, std::trunc(StageSizeManager::height() / 2.0)),
               TweenProperty::number("scaleX", container.scaleX, 0.6),
               TweenProperty::number("scaleY", container.scaleY, 0.6),
               TweenProperty::fade(container.alpha, container.visible, 0)},
              std::move(options));
    }
    if (const auto& fade = Assets::bgFade) {
        platform::TweenOptions fadeOut;
        fadeOut.delay = 2;
        // The children go once the fade layer is gone. It uses the same delay and length as the
        // container's tween, so the level is invisible by that time.
        fadeOut.onComplete = [this] { removeAllChildren(); };
        tween(fade, 0.6, {TweenProperty::fade(fade->alpha, fade->visible, 0)}, std::move(fadeOut));
    }
}

void PuffetStage::puffetMakerRemoveRender() {
    if (core) core->puffetMakerRemoveRender();
}

void PuffetStage::end() {
    if (_ended) return;
    pause(PauseReason::Ended);
    ZarnStage::end();
    display->visible = false;
    // From here on setTimeout and tween refuse new work, so the cancelled tasks cannot be followed
    // by others while the bodies are taken apart.
    _ended = true;
    tasks.cancelAll();
    if (bg) {
        if (bg->parent == display.get()) display->removeChild(*bg);
        bg = nullptr;
    }
    bg_src = nullptr;
    while (!objArray.empty()) {
        // The shared pointer keeps the body alive until removeObj is done with it. The loop ends
        // because removeObj takes the body out of objArray.
        const std::shared_ptr<ZarnObj> body = objArray.front();
        if (body->sprite) {
            if (auto art = std::dynamic_pointer_cast<zarn::rendering::AnimatedBitmap>(body->sprite))
                art->dispose();
            if (body->sprite->parent) body->sprite->parent->removeChild(*body->sprite);
            body->sprite = nullptr;
        }
        removeObj(*body);
    }
    removeAllChildren();
    staticArray.clear();
    dynamicArray.clear();
    cameraTarget = nullptr;
    camera.destroy();
    currentSwitch = currentPortal = nullptr;
    for (const auto& overlay : std::vector(_overlays))
        removeSprite(overlay);
    zarn::EventManager::clear();
    // Comes last, so the controller hears of the end when the stage has already let go of its
    // bodies and overlays.
    if (core) core->levelEnded(*this);
}

void PuffetStage::removeAllChildren() {
    while (display->numChildren() > 0)
        display->removeChildAt(display->numChildren() - 1);
}

// ---- The level-start card's hand-over -------------------------------------------------------------

void PuffetStage::startLevel() {
    PuffetKeyController::reset();
    // Matches the gravity the constructor set, so a first press of S is not counted as a turn.
    lastKey = Config::gameKey_S;
    auto* player = dynamic_cast<players::Player*>(cameraTarget.get());
    // Without a player as camera target the start stops here: the Start pause stays in place and
    // the clock does not run.
    if (!player) return;
    player->lastPlayerKey = player->lastPlayerMove = Config::gameKey_DOWN;
    if (auto picture = player->playerSprite()) {
        picture->setGravity("S");
        picture->setDir("Down");
    }
    resume(PauseReason::Start);
    followCameraTarget(1);
    if (core) {
        // Clock, counters and logs start from zero together, so the logged times are measured from
        // the moment the level is handed over.
        core->timekeeper().resetLevelTimer();
        core->timekeeper().startLevelTimer();
    }
    Tracking::turnsThisLevel = Tracking::movesThisLevel = Tracking::deathsThisLevel = 0;
    Tracking::keyLog.clear();
    Tracking::keyLogCheck.clear();
    Tracking::timeLog.clear();
}

// One list serves both directions: snapshot copies from stage to saved and restore copies back. A
// new field belongs here and in Snapshot, or it would keep its present value after a restore.
// Fields visited without stage are static and shared between stages.
template <class Stage, class Saved, class Visit>
void PuffetStage::_eachKept(Stage& stage, Saved& saved, Visit visit) {
    visit(stage.wrap, saved.wrap);
    visit(stage.isPlayingIn, saved.isPlayingIn);
    visit(stage.backgroundIsRotating, saved.backgroundIsRotating);
    visit(stage._ended, saved.ended);
    visit(stage._won, saved.won);
    visit(stage.last90, saved.last90);
    visit(stage.cameraScale, saved.cameraScale);
    visit(stage.currentSwitch, saved.currentSwitch);
    visit(stage.currentPortal, saved.currentPortal);
    visit(stage.cameraTarget, saved.cameraTarget);
    visit(stage.camera, saved.camera);
    visit(stage.enemiesInLevel, saved.enemiesInLevel);
    visit(stage.stateArray, saved.stateArray);
    visit(stage._pauseReasons, saved.pauseReasons);
    visit(stage._overlays, saved.overlays);
    visit(_movementBlocked, saved.movementBlocked);
    visit(_pistonsMoving, saved.pistonsMoving);
    visit(_puffetIsGrabbed, saved.puffetIsGrabbed);
    visit(_enemiesToWin, saved.enemiesToWin);
    visit(_clearColoursToWin, saved.clearColoursToWin);
    visit(_puffetMoves, saved.puffetMoves);
    visit(_maxMoves, saved.maxMoves);
    visit(_puffetInvincibleOff, saved.puffetInvincibleOff);
    visit(lastKey, saved.lastKey);
    visit(_puffetsMoving, saved.puffetsMoving);
    visit(_shaking, saved.shaking);
}

PuffetStage::Snapshot PuffetStage::snapshot() const {
    Snapshot saved;
    saved.world = ZarnStage::snapshot();
    saved.tasks = tasks.snapshot();
    _eachKept(*this, saved, [](const auto& live, auto& kept) { kept = live; });
    return saved;
}

void PuffetStage::restore(const Snapshot& saved) {
    // The engine's world and the tasks are put back first, then the stage's own fields.
    ZarnStage::restore(saved.world);
    tasks.restore(saved.tasks);
    _eachKept(*this, saved, [](auto& live, const auto& kept) {
        if constexpr (std::is_same_v<std::decay_t<decltype(live)>, std::vector<StageState>>) {
            // The undo list has mostly only grown since: its common beginning is kept, not copied again.
            const auto differ = std::mismatch(live.begin(), live.end(), kept.begin(), kept.end());
            // Cuts off what differs and adds the saved rest. With A, B, C, D live and A, B, E
            // saved, C and D go and E is appended, while A and B are left untouched.
            live.erase(differ.first, live.end());
            live.insert(live.end(), differ.second, kept.end());
        } else {
            live = kept;
        }
    });
}

} // namespace puffet
