#pragma once

#include "puffet/base/PuffetBlock.h"

#include <string>

namespace puffet::blocks {

// A fixed obstacle. Its grey picture is shown only in levels without a painted background.
class Wall : public PuffetBlock {
public:
    explicit Wall(std::string className = "puffet.blocks.Wall");
};

} // namespace puffet::blocks
