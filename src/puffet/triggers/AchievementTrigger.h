#pragma once

#include "platform/Signal.h"
#include "puffet/PlayerSkin.h"
#include "puffet/base/PuffetBlock.h"

#include <memory>
#include <string>

namespace puffet::triggers {

// A hidden item, drawn as a nest. The character's touch takes it once and stores its achievement; it
// fades over four frames, bursts, and is left far outside the level. One found in an earlier visit is
// invisible and cannot be taken. The plain one stores nothing; the five of the worlds also dress both
// characters in the skin their achievement offers, at the touch.
class AchievementTrigger : public PuffetBlock {
public:
    // The achievement it stores ("" for none).
    explicit AchievementTrigger(const std::string& achievement = "");
    ~AchievementTrigger() override;

    std::string achievementName;
    const PlayerSkin* skin = nullptr; // taken at the touch; none for the plain one
    bool taken = false;               // touched in this visit (its fade may still run)

    // The picture; hidden for good when the achievement is stored already.
    void initGfx() override;
    // The "player" affector: the pickup.
    void _player(zarn::ZarnObj& body);
    // One step of the fade, every display frame.
    void alphaLess();
    // The collection at the end of the fade; the trigger stays in the stage.
    void die() override;

protected:
    // A world's trigger: its class, the skin whose achievement it stores, and its nest picture.
    AchievementTrigger(std::string className, const PlayerSkin& worldSkin, std::string art);

private:
    AchievementTrigger(std::string className, const std::string& achievement);
    void _stopFade();

    std::shared_ptr<char> _alive = std::make_shared<char>(); // owner of the fade listener
    platform::ListenerId _fade = 0;
};

} // namespace puffet::triggers
