#pragma once

#include "platform/TaskGroup.h"
#include "platform/Timers.h"
#include "platform/Tweens.h"
#include "puffet/LevelObjectRegistry.h"
#include "puffet/base/LevelHost.h"
#include "puffet/base/PuffetCamera.h"
#include "puffet/base/StageState.h"
#include "zarn2D/ZarnStage.h"
#include "zarn2D/events/BroadcastEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {
class Shape;
}

namespace puffet {

// The level in play: a world that knows the game. It builds level objects from type names, runs the
// level's frame step, turns the world on the gravity keys, opens the exit, records the win and plays
// the level out. Exactly one stage is live at a time (`instance`); level objects reach it and its
// statics through that. Everything the stage or its objects schedule belongs to `tasks`, and `end`
// cancels it all with every bus subscription.
class PuffetStage : public zarn::ZarnStage {
public:
    // Level documents name their classes through the catalogue; it must outlive the stage.
    explicit PuffetStage(const LevelObjectRegistry& registry);
    ~PuffetStage() override;

    // The live stage, and the central controller while one exists.
    static inline PuffetStage* instance = nullptr;
    static inline LevelHost* core = nullptr;

    // Per-level state that level objects read and write; a new stage resets all but the tile size and
    // lastKey.
    static inline int _tileWidth = 32, _tileHeight = 32; // tile size T, pixels
    static inline bool _movementBlocked = false;         // the character ignores arrows meanwhile
    static inline bool _pistonsMoving = false;
    static inline int _puffetMoves = 0;          // the character's counted moves in this level
    static inline int _maxMoves = 0;             // move limit, 0 for none
    static inline int _puffetInvincibleOff = 0;  // the move count at which invincibility ends
    static inline bool _puffetIsGrabbed = false; // a grab field or pipe holds the character
    static inline bool _enemiesToWin = false;
    static inline bool _clearColoursToWin = false;
    static inline double _shaking = 0;    // screen-shake strength for the camera
    static inline int lastKey = 83;       // the gravity key the world last turned to (S)
    static inline int _puffetsMoving = 0; // moving bodies in the last frame
    static bool pistonsMoving() { return _pistonsMoving; }
    static void setPistonsMoving(bool moving) { _pistonsMoving = moving; }

    bool wrap = false;       // leaving the level re-enters at the opposite edge instead of killing
    bool isPlayingIn = true; // until the play-in ends; keys are ignored meanwhile
    double last90 = 0;       // the background's resting angle under tilt control, degrees
    bool backgroundIsRotating = false;
    std::shared_ptr<zarn::ZarnObj> currentSwitch; // the last Button or Switch built
    std::shared_ptr<zarn::ZarnObj> currentPortal; // a Portal still waiting for its partner
    std::shared_ptr<zarn::ZarnObj> cameraTarget;  // the character
    double cameraScale = 1;
    PuffetCamera camera;
    // Every timer and tween of the level and its objects.
    platform::TaskGroup tasks;

    // Enemies the factory has built in this level.
    int enemiesInLevel = 0;

    // A one-shot timer and a tween of the level on the frame clock, both in `tasks`; 0 (and nothing
    // runs) without a runtime or once the level has ended.
    platform::TimerId setTimeout(int64_t ms, std::function<void()> callback);
    void clearTimeout(platform::TimerId id);
    platform::TweenId tween(platform::TweenTarget target, double seconds,
                            std::vector<platform::TweenProperty> properties,
                            platform::TweenOptions options = {});

    // Why the stage is paused; it runs only while no reason holds. A turn's end or a block's collision
    // resumes it only from a turn, never behind the pause panel or after the win.
    enum class PauseReason { Start, Turn, Panel, Focus, Won, Ended };
    void pause(PauseReason reason);
    void resume(PauseReason reason);
    bool pausedFor(PauseReason reason) const { return _pauseReasons.contains(reason); }
    bool ended() const { return _ended; }
    bool won() const { return _won; }

    // The level's own state and the statics its objects share, with the world's, to be put back
    // between steps (the level checker returns a level to a state it has seen). What is in the bodies
    // is not part of it.
    struct Snapshot {
        zarn::ZarnStage::Snapshot world;
        bool wrap = false, isPlayingIn = true, backgroundIsRotating = false, ended = false, won = false;
        double last90 = 0, cameraScale = 1;
        std::shared_ptr<zarn::ZarnObj> currentSwitch, currentPortal, cameraTarget;
        PuffetCamera camera;
        platform::TaskGroup::Snapshot tasks;
        int enemiesInLevel = 0;
        std::vector<StageState> stateArray;
        std::set<PauseReason> pauseReasons;
        std::vector<std::shared_ptr<platform::Shape>> overlays;
        // The statics.
        bool movementBlocked = false, pistonsMoving = false, puffetIsGrabbed = false, enemiesToWin = false,
             clearColoursToWin = false;
        int puffetMoves = 0, maxMoves = 0, puffetInvincibleOff = 0, lastKey = 83, puffetsMoving = 0;
        double shaking = 0;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& saved);

    void resetAmbrosia();
    void screenShake(zarn::BroadcastEvent& message);
    void stopScreenShake();
    void addBG();
    void updateBG();
    // The world's picture, to be shown where addBG will put it: the window draws it ahead meanwhile.
    void drawBGAhead();
    void firstPass() override;
    void onPlayInComplete();
    void pass() override;
    // The "keyPress" handler: turns the world on W, A, S and D.
    virtual void respondKeys(zarn::BroadcastEvent& message);
    // The pause panel's pause and resume; resume also clears a pause for lost focus.
    void pause() override;
    void resume() override;
    void tapLastKey();
    // Every key up, then tapLastKey of the live stage: resting blocks test gravity again.
    static void restartGravity();

    // The level object for a type name at (x, y) tiles, width by height tiles; nullptr for a settings
    // name or a name that builds nothing (reported).
    std::shared_ptr<zarn::ZarnObj> defineBlock(const std::string& typeName, int x, int y, int width = 1,
                                               int height = 1) override;
    std::vector<std::string> loadZ2D(const zarn::Z2dDocument& document) override;
    void sortObjectDepths();
    void addPaintedBG(const zarn::TmxProfile& map);
    std::vector<std::string> loadTMX(const zarn::TmxProfile& map) override;

    void winStage();
    void puffetMakerRemoveRender();
    virtual void playOut(bool win = false);
    void end() override;
    // Camera updates. Only with a controller and a character does the camera move the level.
    void followCenter();
    void snapToCenter();
    void followCameraTarget(double duration = 0);
    void killIfOutsideBounds();
    // The undo stack, the newest snapshot last.
    std::vector<StageState> stateArray;
    // Pushes a snapshot when everything recorded rests and every character is collidable.
    void saveState();
    // The rewind after a death: the newest snapshot that is still safe, and the one beneath it, leave
    // the stack and the first is applied; with none safe the controller restarts the level. Nothing
    // once the level has ended or been won.
    void loadState();
    void loadStateID(const StageState& state);
    virtual void removeAllChildren();
    void resetDoor();
    // Opens every closed exit.
    void allowDoor();
    void fadeSprite(const std::shared_ptr<platform::Shape>& sheet);
    void removeSprite(const std::shared_ptr<platform::Shape>& sheet);
    // The bursts of dots when an egg's pick-up fade ends (they gather where the eggs are counted, top
    // right) and when a hidden item is picked up.
    void onCollect(zarn::ZarnObj& star);
    void onCollectSpecial(zarn::ZarnObj& trigger);
    virtual void record(bool completed = true);

    // What the level-start card does when it lets the level run: every key up, gravity S, the
    // character facing down, the stage resumed, the level's clock and counters started afresh.
    void startLevel();

    // The factory's naming rule alone: the class a type name builds and its construction argument.
    // levelIndex decides which character the player names; -1 stands for no controller.
    struct BlockSpec {
        std::string className; // after the rewrites and suffix strips
        BlockArgument argument;
        bool isSettings = false; // "puffet.settings.*": no object, maybe a stage flag
    };
    static BlockSpec parseTypeName(const std::string& typeName, int levelIndex);

protected:
    // The play-out's motion: after 2 s the level container shrinks into the screen centre and fades
    // over 0.6 s, then `then` runs; the previous level's fade goes with it and empties the stage.
    void _zoomAway(std::function<void()> then);

private:
    // Each member and static a snapshot keeps beside its place in the snapshot, for taking one and for
    // putting it back.
    template <class Stage, class Saved, class Visit>
    static void _eachKept(Stage& stage, Saved& saved, Visit visit);
    void _turnTo(int key, double seconds);
    void _leanBackground();
    // What addBG puts the world's picture's holder in.
    platform::Sprite* _backgroundParent() const;
    void _remapHeldArrows();
    void _applySetting(const std::string& typeName);
    void _placeAtDepth(const std::string& className, zarn::ZarnObj& body);
    // The first portal of a pair waits in currentPortal; the second pairs with it.
    void _pairPortal(const std::shared_ptr<zarn::ZarnObj>& body);
    // The frame's re-check of the grab fields and pipes, before the world's step.
    void _checkGrabbed();
    void _flyDot(double fromX, double fromY, double toX, double toY, double delay);
    // A dot of the pick-up bursts at (x, y) on top of the whole display, kept with the overlays.
    std::shared_ptr<platform::Shape> _addDot(double x, double y, double radius);
    // Lights the pause panel's counter of the egg just collected; the third sends all three away.
    void _lightEggCounters(int collected);

    std::set<PauseReason> _pauseReasons;
    bool _ended = false;
    bool _won = false;

    const LevelObjectRegistry& _catalogue;
    std::vector<std::shared_ptr<platform::Shape>> _overlays; // sheets and dots on top of the display
};

} // namespace puffet
