#pragma once

#include "puffet/triggers/AchievementTrigger.h"

namespace puffet::triggers {

// The hidden item of world 1.
class AchievementTrigger1 : public AchievementTrigger {
public:
    // The argument is ignored.
    explicit AchievementTrigger1(const std::string& = "")
        : AchievementTrigger("puffet.triggers.AchievementTrigger1", PlayerSkin::SKINS[1], "NestRight") {}
};

} // namespace puffet::triggers
