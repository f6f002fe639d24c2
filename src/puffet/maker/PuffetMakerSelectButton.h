#pragma once

#include "puffet/base/PuffetMenuButton.h"
#include "puffet/base/PuffetTextField20.h"

#include <memory>

namespace puffet::maker {

// A row of a level list: a 384 x 32 button without an icon, showing the row's number, the level's
// name and its author in three columns. The texts let the pointer through to the row.
class PuffetMakerSelectButton : public PuffetMenuButton {
public:
    PuffetMakerSelectButton();

    std::shared_ptr<PuffetTextField20> tf_rank = std::make_shared<PuffetTextField20>();
    std::shared_ptr<PuffetTextField20> tf_name = std::make_shared<PuffetTextField20>();
    std::shared_ptr<PuffetTextField20> tf_user = std::make_shared<PuffetTextField20>();

    // Adds the texts above the background; call after initButtonBackground.
    void addTexts();
};

} // namespace puffet::maker
