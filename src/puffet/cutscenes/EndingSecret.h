#pragma once

#include "puffet/cutscenes/Cutscene.h"

namespace puffet::cutscenes {

// The ending after the last level: three pictures, then the credits.
class EndingSecret : public Cutscene {
public:
    EndingSecret();

protected:
    std::vector<Fade> _fades(int step) const override;
    void _afterwards(int step) override;
    int _stepCount() const override { return 4; }
};

} // namespace puffet::cutscenes
