#pragma once

#include "puffet/triggers/AchievementTrigger.h"

namespace puffet::triggers {

// The hidden item of world 3.
class AchievementTrigger3 : public AchievementTrigger {
public:
    // The argument is ignored.
    explicit AchievementTrigger3(const std::string& = "")
        : AchievementTrigger("puffet.triggers.AchievementTrigger3", PlayerSkin::SKINS[3], "NestLeft") {}
};

} // namespace puffet::triggers
