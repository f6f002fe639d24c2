#pragma once

#include "platform/Bitmap.h"
#include "puffet/base/PuffetMenu.h"

#include <memory>

namespace puffet::menus {

// The first screen of every run: the maker's logo, then the partner studio's, then the title. It
// takes no input.
class Logos : public PuffetMenu {
public:
    Logos();

    std::shared_ptr<platform::Bitmap> logoKelvorn, logoPlr;

    void initBG() override;
    void playIn(std::function<void()> done = {}) override;
};

} // namespace puffet::menus
