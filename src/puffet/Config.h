#pragma once

#include "platform/HttpClient.h"
#include "zarn2D/LevelPack.h"

#include <array>
#include <string>
#include <vector>

namespace puffet {

// The build's switches, the run-time copies of the player's settings, the mode flags set while the game
// runs, and the key table. Every field is read and written directly; nothing here is stored (the
// player's settings live in the save store and are copied in at start-up and by the settings screen).
class Config {
public:
    // The level packs; the first is the one the demo restart, the direct starts and the playback
    // fallback make current.
    static std::vector<const zarn::LevelPack*> games;
    static inline bool demoMode = false; // demo build: fewer worlds, the demo's own screens
    static inline bool drawBounds = false;
    static inline double rotationSpeed = 0.4; // seconds of a quarter turn of the world
    static inline bool screenShake = true;
    static inline bool torvamicMode = false; // the strongest shake: smaller blocks shake the screen too
    static inline double cameraScale = 1;    // the camera's zoom once a level has played in
    static inline bool clearSaveOnStart = false;
    static inline bool cheatsEnabled = false;
    static inline bool unlockAll = false; // the first 100 levels complete at start
    static inline bool unlockToNum = false;
    static inline int unlockToNumVal = 100;
    static inline bool debugMode = false;
    static inline bool isPlayback = false; // a recorded run is playing
    static inline bool isImageSaver = false;
    static inline bool justLoadFirstLevel = false;
    static inline bool justLoad = false;
    static inline std::array<int, 3> justLoadParams = {0, 4, 20}; // pack index in games, world, level
    static inline bool startFullScreen = false;
    static inline bool showEditor = true;
    static inline bool isAndroid = false;
    static inline bool isIOS = false;

    // The key table: key codes of the game's bindings.
    static inline int gameKey_W = 87; // the four gravity keys turn the world
    static inline int gameKey_A = 65;
    static inline int gameKey_S = 83;
    static inline int gameKey_D = 68;
    static inline int gameKey_UP = 38; // the four arrows move the character
    static inline int gameKey_DOWN = 40;
    static inline int gameKey_LEFT = 37;
    static inline int gameKey_RIGHT = 39;
    static inline int gameKey_SPACE = 32;
    static inline int gameKey_ESCAPE = 27;
    static inline int gameKey_ENTER = 13;
    static inline int gameKey_quickReset = 113;      // F2, demo builds: back to the start menu
    static inline int gameKey_demoToggle = 115;      // F4, cheat
    static inline int gameKey_prevLevel = 73;        // I, cheat
    static inline int gameKey_nextLevel = 79;        // O, cheat
    static inline int gameKey_undo = 90;             // Z, cheat
    static inline int gameKey_reset = 82;            // R
    static inline int gameKey_zoomOut = 77;          // M, cheat
    static inline int gameKey_zoomIn = 78;           // N, cheat
    static inline int gameKey_showDoor = 80;         // P, cheat
    static inline int gameKey_playMusicStill = 75;   // K, cheat
    static inline int gameKey_playMusicEnemies = 76; // L, cheat

    // Desktop builds have no accelerometer.
    static inline bool accelerometerIsSupported = false;
    static inline bool accelerometerIsSelected = true; // tilt chosen over the on-screen turn buttons
    static inline bool noRotation = false;
    // Tilt control is in use.
    static bool accelerometerActive() { return accelerometerIsSupported && accelerometerIsSelected; }

    // The statistics server: its base address ("https://stats.example.org"; empty: offline, nothing
    // is sent) and its login. The login is a secret: it is handed to the HTTP client only, which
    // offers it over HTTPS or to this machine alone, and it is never printed or logged.
    static inline std::string statsServer;
    static inline platform::HttpLogin statsServerLogin;
    // The desktop app's settings of the server: the environment's QUENDLE_SERVER (the address) and
    // QUENDLE_SERVER_LOGIN_FILE (a file holding one line "user:password"). Unset, the game is offline;
    // an unreadable login file leaves the login empty.
    static void readServerSettings();
};

} // namespace puffet
