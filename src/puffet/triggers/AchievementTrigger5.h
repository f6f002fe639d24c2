#pragma once

#include "puffet/triggers/AchievementTrigger.h"

namespace puffet::triggers {

// The hidden item of world 5.
class AchievementTrigger5 : public AchievementTrigger {
public:
    // The argument is ignored.
    explicit AchievementTrigger5(const std::string& = "")
        : AchievementTrigger("puffet.triggers.AchievementTrigger5", PlayerSkin::SKINS[5], "NestRight") {}
};

} // namespace puffet::triggers
