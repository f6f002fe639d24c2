#pragma once

#include "platform/Sprite.h"
#include "puffet/maker/PuffetMakerMapGrid.h"

#include <memory>

namespace puffet::maker {

// The holder the editor screen adds to its display; `g` is the editing grid, drawn.
class PuffetMakerMapStage : public platform::Sprite {
public:
    PuffetMakerMapStage();

    std::shared_ptr<PuffetMakerMapGrid> g;
};

} // namespace puffet::maker
