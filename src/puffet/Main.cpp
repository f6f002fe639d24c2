#include "puffet/Main.h"

#include "media/Audio.h"
#include "platform/Runtime.h"
#include "puffet/Achievements.h"

namespace puffet {

using zarn::media::Audio;

void Main::stopSleep() {
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->setKeepAwake(true);
    if (!instance) return;
    instance->gainFocus();
    if (Audio::lastMusicClass) {
        const auto track = *Audio::lastMusicClass;
        Audio::lastMusic.clear();
        Audio::playMusic(track);
    }
}

void Main::exitGame() {
    if (!instance) return;
    Audio::stopMusic();
    instance->loseFocus();
}

void Main::start() {
    // Sent with every statistics request and published level.
    Achievements::userId = "Android User";
    Achievements::userName = "No User Name";
    PuffetGame::start();
    // What needs the whole chain: the app's own events, hooked once.
    _runtime.focusLost.add(
        weak_from_this(), [] { exitGame(); }, &_tasks);
    _runtime.focusGained.add(
        weak_from_this(), [] { stopSleep(); }, &_tasks);
}

void Main::initListeners() {
    goFullScreen();
    PuffetGame::initListeners();
}

} // namespace puffet
