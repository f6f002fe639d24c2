#pragma once

#include "puffet/base/PuffetStage.h"
#include "puffet/sprites/Hug.h"

#include <memory>

namespace puffet {

// The stage of the ending where the character meets its mirrored partner: the meeting shows the hug
// where the character stands, and the won level zooms slowly out of sight over ten seconds while the
// music fades; nothing follows. A lost level zooms away in a second and restarts.
class PuffetStageDemoFinal : public PuffetStage {
public:
    explicit PuffetStageDemoFinal(const LevelObjectRegistry& registry);

    std::shared_ptr<sprites::Hug> hug = std::make_shared<sprites::Hug>();

    // Hides the characters and partners and plays the hug over the last character's place.
    void addHug();
    void playOut(bool win = false) override;

private:
    // The level container moves to the screen centre, unturned, scaling to `scale`; `fades` takes
    // its opacity to 0 in the same tween.
    void _zoomTo(double seconds, double scale, bool fades);
};

} // namespace puffet
