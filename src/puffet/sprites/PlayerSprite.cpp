/*
 * Turns a character's pose, facing and gravity into a named frame sequence. The constructor cuts
 * the frames and registers the whole sequence table; after that the setters store a changed value
 * and call setSequenceAfterUpdate, which builds a name from the three values and looks it up. When
 * a sequence returns to the default, _returnToDefault brings the pose back in step with the
 * picture. Restarts of the default and stops also adjust the idle countdown when the owner is a
 * player.
 */
#include "puffet/sprites/PlayerSprite.h"

#include "platform/BitmapData.h"
#include "platform/Random.h"
#include "puffet/Assets.h"
#include "puffet/players/Player.h"
#include "zarn2D/rendering/Render.h"
#include "zarn2D/rendering/SharedRegions.h"
#include "zarn2D/rendering/TextureMap.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace puffet::sprites {

using zarn::rendering::FrameSequence;

namespace {

constexpr std::array<const char*, 4> FACINGS = {"Up", "Down", "Left", "Right"};
constexpr std::array<const char*, 4> GRAVITIES = {"W", "S", "A", "D"};
constexpr uint32_t MISSING_ART = 0xFFFF00FF;

std::string lowerFirst(std::string word) {
    word[0] = char(std::tolower(static_cast<unsigned char>(word[0])));
    return word;
}

std::vector<std::string> repeated(const std::string& frame, int times) {
    // Repeating a name makes the picture stay for that many steps of the sequence.
    return std::vector<std::string>(size_t(times), frame);
}

std::vector<std::string> numbered(const std::string& stem, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back(stem + std::to_string(i));
    return names;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

PlayerSprite::PlayerSprite(std::string name, std::shared_ptr<platform::BitmapData> first, bool smoothing)
    : AnimatedBitmap(std::move(first), smoothing), spriteName(std::move(name)) {
    if (Assets::animSheet && Assets::tmAnim) loadTextureMap(*Assets::animSheet, *Assets::tmAnim);
    if (frames.empty()) std::fprintf(stderr, "art: no frames begin with \"%s\"\n", spriteName.c_str());

    const std::string n = spriteName + "_";
    const auto add = [this](const std::string& sequenceName, std::vector<std::string> names) {
        addSequence(std::make_shared<FrameSequence>(std::move(names)), sequenceName);
    };
    // Spinning has one sequence for all facings and gravities, which is why setSequenceAfterUpdate
    // handles it apart.
    add("spinning", repeated(n + "die2", 9));
    for (const char* facing : FACINGS) {
        const std::string D = facing, d = lowerFirst(D);
        for (const char* gravity : GRAVITIES) {
            add("stand" + D + gravity, {n + d + "Stand" + gravity});
            // For "puffet", Left and S this is puffet_left1, puffet_left2S under "moveLeftS"; only
            // the second frame depends on gravity.
            add("move" + D + gravity, {n + d + "1", n + d + "2" + gravity});
        }
        std::vector<std::string> land = repeated(n + d + "Hit1", 3);
        append(land, repeated(n + d + "Hit2", 3));
        add("land" + D, land);
        // Sixteen empty names come before the eight start pictures and delay their appearance.
        std::vector<std::string> start = repeated("", 16);
        append(start, numbered(n + "start", 1, 8));
        add("start" + D, start);
        // The death, start and idle pictures do not depend on the facing, but they are registered
        // under each one so that the lookup by action and facing finds them.
        std::vector<std::string> die = numbered(n + "die", 1, 12);
        die.push_back("");
        add("die" + D, die);
        add("respawn" + D, {n + d + "StandS"});
        std::vector<std::string> win = numbered(n + d + "Win", 1, 12);
        win.push_back("");
        add("win" + D, win);
        add("crouch" + D, {n + d + "Hit1"});
        std::vector<std::string> idlea = numbered(n + "idlea", 1, 3);
        append(idlea, repeated(n + "idlea4", 4));
        append(idlea, numbered(n + "idlea", 5, 8));
        add("idlea" + D, idlea);
        add("idleb" + D, numbered(n + "idleb", 1, 8));
        add("idlec" + D, numbered(n + "idlec", 1, 8));
    }

    // The sequences must be registered by now, because at() throws on a missing name.
    currentSequence = sequences.at("standDownS");
    defaultSequence = onComplete = "standDownS";
    if (spriteName == "puffet" || spriteName == "vaviz")
        playSequence("startDown");
    else
        playDefaultSequence();
}

void PlayerSprite::loadTextureMap(const platform::BitmapData& sheet,
                                  const zarn::rendering::TextureMap& atlas) {
    // The prefix has no trailing underscore, so keys of a longer name that begins with this one
    // are kept too.
    atlas.eachWithPrefix(spriteName, [&](const std::string& key, const platform::Rectangle& rect) {
        frames[key] = zarn::rendering::SharedRegions::cut(sheet, rect);
    });
}

void PlayerSprite::setDir(const std::string& value) {
    std::string facing = value;
    // The vertical letters cross over, "T" to Down and "B" to Up, while "R" and "L" keep their
    // side. Mapping comes before the comparison, so "T" while already facing Down restarts
    // nothing.
    if (value == "T") facing = "Down";
    if (value == "R") facing = "Right";
    if (value == "B") facing = "Up";
    if (value == "L") facing = "Left";
    if (facing == _dir) return;
    _dir = facing;
    setSequenceAfterUpdate();
}

void PlayerSprite::setAction(const std::string& value) {
    // Setting the same pose again must not restart its sequence; showMotion relies on this when it
    // is called repeatedly for a moving body.
    if (value == _action) return;
    _action = value;
    setSequenceAfterUpdate();
}

void PlayerSprite::setGravity(const std::string& value) {
    if (value == _gravity) return;
    _gravity = value;
    setSequenceAfterUpdate();
}

std::string PlayerSprite::frameState() const {
    return _action == "spinning" ? _action : _action + _dir + _gravity;
}

// Leaves the stored pose and facing as they are, and falls back to "winDown" for a facing outside
// the table.
void PlayerSprite::playWin(const std::string& facing) {
    for (const char* known : FACINGS)
        if (facing == known) {
            playSequenceAndStop("win" + facing);
            return;
        }
    playSequenceAndStop("winDown");
}

void PlayerSprite::setSequenceAfterUpdate() {
    // The default is updated first, so a sequence that returns ends in the current facing and
    // gravity. The full name is tried before the shorter one: "move", "Left", "S" finds
    // "moveLeftS" and stops at its end, while "land" has no gravity variants, so "landLeft" plays
    // and returns. If neither name exists, the running sequence goes on.
    defaultSequence = "stand" + _dir + _gravity;
    if (_action == "spinning") {
        defaultSequence = "spinning";
        playSequence("spinning");
    } else if (sequences.contains(_action + _dir + _gravity)) {
        playSequenceAndStop(_action + _dir + _gravity);
    } else if (sequences.contains(_action + _dir)) {
        playSequenceAndReturn(_action + _dir);
    }
}

void PlayerSprite::playDefaultSequence() {
    AnimatedBitmap::playDefaultSequence();
    // The cast yields null for an unset owner or another kind of body, which then gets no
    // countdown. A draw of 0.5 gives 30 + 15 = 45.
    if (auto* player = dynamic_cast<players::Player*>(owner))
        player->countDownToIdle = 30 + int(std::ceil(platform::Random::cosmetic().next() * 30));
}

void PlayerSprite::stop() {
    AnimatedBitmap::stop();
    if (auto* player = dynamic_cast<players::Player*>(owner)) player->resetCountdownToIdle();
}

void PlayerSprite::_returnToDefault() {
    // Playing the default comes first because setAction does nothing when the pose is already
    // "stand".
    playDefaultSequence();
    if (_action != "spinning") setAction("stand");
}

void PlayerSprite::update() {
    AnimatedBitmap::update();
    // Without any frame of its own the character still shows where it is.
    if (frames.empty()) {
        // The square is rebuilt only when its width is not the tile size, not on each update.
        const int t = int(zarn::rendering::Render::defaultTileSize);
        if (!bitmapData || bitmapData->width() != t)
            bitmapData = std::make_shared<platform::BitmapData>(t, t, true, MISSING_ART);
    }
}

bool PlayerSprite::showMotion(double vx, double vy) {
    // Ties go to the horizontal axis: (3, 3) faces Right, (0, -2) faces Up. A still body keeps its
    // pose and facing.
    if (std::fabs(vx) + std::fabs(vy) <= 0) return false;
    setAction("move");
    if (std::fabs(vx) >= std::fabs(vy))
        setDir(vx > 0 ? "Right" : "Left");
    else
        setDir(vy > 0 ? "Down" : "Up");
    return true;
}

std::function<void()> PlayerSprite::keepState() {
    return [base = AnimatedBitmap::keepState(), self = this, _action = _action, _dir = _dir,
            _gravity = _gravity] {
        base();
        // Written directly, since the setters would pick and start a sequence after the base has
        // restored its own state.
        self->_action = _action;
        self->_dir = _dir;
        self->_gravity = _gravity;
    };
}

} // namespace puffet::sprites
