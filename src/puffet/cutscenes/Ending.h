#pragma once

#include "puffet/cutscenes/Cutscene.h"

namespace puffet::cutscenes {

// The short ending: one picture, then the credits.
class Ending : public Cutscene {
public:
    Ending();

protected:
    std::vector<Fade> _fades(int step) const override;
    void _afterwards(int step) override;
    int _stepCount() const override { return 2; }
};

} // namespace puffet::cutscenes
