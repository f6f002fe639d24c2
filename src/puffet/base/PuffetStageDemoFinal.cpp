/*
 * Plays the two endings of this level and shows the hug. playOut starts its zoom from the level
 * container's current place, turn and scale, so the motion has no jump. A win lets the picture
 * shrink for a while before it fades and schedules nothing afterwards; a loss shrinks and fades
 * together, then a timer restarts the level. Without a controller there is no container to move,
 * so only the background fade and, on a win, the music fade remain.
 */
#include "puffet/base/PuffetStageDemoFinal.h"

#include "media/Audio.h"
#include "media/Music.h"
#include "platform/Sprite.h"
#include "puffet/Assets.h"
#include "puffet/StageSizeManager.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/players/Player.h"
#include "puffet/players/PlayerReversed.h"

#include <cmath>

namespace puffet {

namespace {

using platform::TweenProperty;

// The fade waits 6 s and then lasts as long as the zoom, so it ends at 16 s, 6 s after the
// shrinking has stopped.
constexpr double WON_ZOOM_SECONDS = 10, WON_FADE_DELAY = 6, WON_SCALE = 0.3;
constexpr double LOST_ZOOM_SECONDS = 1, LOST_SCALE = 0.6;
constexpr double BG_FADE_SECONDS = 0.6;
// Leaves 200 ms after the 1 s zoom of a lost level before the restart.
constexpr int64_t RESTART_MS = 1200;

} // namespace

PuffetStageDemoFinal::PuffetStageDemoFinal(const LevelObjectRegistry& registry) : PuffetStage(registry) {
    PuffetKeyController::reset();
}

void PuffetStageDemoFinal::addHug() {
    double x = 0, y = 0;
    // Only a Player sets the place, and a later one overrides an earlier; with none it stays at 0,
    // 0.
    for (const auto& body : dynamicArray) {
        if (dynamic_cast<players::Player*>(body.get())) {
            x = std::trunc(body->x());
            y = std::trunc(body->y());
            body->display->alpha = 0;
        } else if (dynamic_cast<players::PlayerReversed*>(body.get())) {
            body->display->alpha = 0;
        }
    }
    // Steps back half a tile: with 32 px tiles, x 100.7 truncates to 100 and the hug goes to 84.
    hug->x = x - _tileWidth / 2.0;
    hug->y = y - _tileHeight / 2.0;
    display->addChild(hug);
    hug->play();
}

void PuffetStageDemoFinal::_zoomTo(double seconds, double scale, bool fades) {
    platform::Sprite& container = core->levelContainer();
    platform::TweenOptions options;
    // The camera has to follow on every step, because the container moves and shrinks under it.
    options.onUpdate = [this] { followCenter(); };
    std::vector<TweenProperty> properties = {
        TweenProperty::number("x", container.x, std::trunc(StageSizeManager::width() / 2.0)),
        TweenProperty::number("y", container.y, std::trunc(StageSizeManager::height() / 2.0)),
        TweenProperty::number("rotation", container.rotation, 0),
        TweenProperty::number("scaleX", container.scaleX, scale),
        TweenProperty::number("scaleY", container.scaleY, scale)};
    if (fades) properties.push_back(TweenProperty::fade(container.alpha, container.visible, 0));
    tween({&container}, seconds, std::move(properties), std::move(options));
}

void PuffetStageDemoFinal::playOut(bool win) {
    if (core) {
        _zoomTo(win ? WON_ZOOM_SECONDS : LOST_ZOOM_SECONDS, win ? WON_SCALE : LOST_SCALE, !win);
        if (win) {
            platform::Sprite& container = core->levelContainer();
            platform::TweenOptions later;
            later.delay = WON_FADE_DELAY;
            tween({&container}, WON_ZOOM_SECONDS,
                  {TweenProperty::fade(container.alpha, container.visible, 0)}, later);
            if (const auto& background = Assets::background)
                tween(background, WON_ZOOM_SECONDS,
                      {TweenProperty::fade(background->alpha, background->visible, 0)}, later);
        }
    }
    if (const auto& fade = Assets::bgFade)
        tween(fade, BG_FADE_SECONDS, {TweenProperty::fade(fade->alpha, fade->visible, 0)});
    if (win) {
        if (const auto& music = zarn::media::Audio::musicPlayer;
            music && music->sound && !music->isFadingOut())
            music->fadeOut();
    } else if (core) {
        // The timer is one of the stage's tasks, so ending the stage first cancels the restart.
        setTimeout(RESTART_MS, [] { core->restartLevel(); });
    }
}

} // namespace puffet
