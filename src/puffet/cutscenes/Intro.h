#pragma once

#include "puffet/cutscenes/Cutscene.h"

namespace puffet::cutscenes {

// The first-play cutscene: five steps of story, the controls picture of the player's input device, and
// a last step that starts the first level of the first world of the main level pack.
class Intro : public Cutscene {
public:
    Intro();

protected:
    std::vector<Fade> _fades(int step) const override;
    void _afterwards(int step) override;
    int _stepCount() const override { return 7; }
};

} // namespace puffet::cutscenes
