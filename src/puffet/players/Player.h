#pragma once

#include "platform/Timers.h"
#include "puffet/base/PuffetBlock.h"
#include "zarn2D/events/BroadcastEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace puffet::sprites {
class PlayerSprite;
}

namespace puffet::players {

// The character the player steers. At rest, each arrow held in the key table starts a counted, logged
// slide; an arrow pressed while sliding is kept and replayed at the landing. Landings open the exit once
// every star is taken, make every enemy step after a hard impact ("playerhit") and play an impact sound.
// It picks its pose and facing from what it leans on, idles, dies and wins. Built only as Puffet or
// Vaviz, which differ in the skin slot of their art.
class Player : public PuffetBlock {
public:
    // skinSlot is the slot of LevelHost::playerSpriteNames the art comes from.
    Player(std::string className, int skinSlot);
    ~Player() override;

    int lastPlayerKey = 0;     // arrow pressed during a slide, replayed at the landing; 0 for none
    int lastPlayerMove = 0;    // arrow of the last or buffered move; steers the facing
    int countDownToIdle = 200; // frames before an idle animation
    int countDownToIdleMusic = 500;
    platform::TimerId allowDoorInt = 0;                              // the pending exit opening
    bool doorTriggered = false;                                      // the exit opening has been scheduled
    std::vector<std::string> sticksTo = {"-enemy", "wall", "solid"}; // what it stands or leans on

    // The character's picture.
    std::shared_ptr<sprites::PlayerSprite> playerSprite() const;

    // Rebuilds the picture from the skin slot, keeping pose, facing and gravity letter.
    virtual void updatePlayerSprite();
    void updatePos() override;
    void resetCountdownToIdle();
    void resetCountdownToIdleMusic();
    // A hook for idle music; nothing plays for it.
    virtual void setIdleMusic(bool on = true);
    void respondPlayer() override;
    void initGfx() override;
    void playStart();
    void respondGravity() override;
    void updateFace_standing();
    void updateFace_posSprite();
    virtual void updateFace();
    void checkStars();
    void onCol(zarn::BroadcastEvent& message) override;
    void die() override;
    void dieForReal();
    void respawn();
    void win();
    void killTarget(zarn::ZarnObj& body);
    void addRef(const std::string& tag) override;
    void removeRef(const std::string& tag) override;
    void cullAffectList() override;

protected:
    // What both characters add: the "player" tag and the picture of their skin slot.
    void _becomeCharacter();

    int _skinSlot;

private:
    // Starts a slide toward an arrow and counts and logs it as a move.
    void _startMove(int arrow);
    bool _against(const std::string& side) const;
};

} // namespace puffet::players
