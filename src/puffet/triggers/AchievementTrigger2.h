#pragma once

#include "puffet/triggers/AchievementTrigger.h"

namespace puffet::triggers {

// The hidden item of world 2.
class AchievementTrigger2 : public AchievementTrigger {
public:
    // The argument is ignored.
    explicit AchievementTrigger2(const std::string& = "")
        : AchievementTrigger("puffet.triggers.AchievementTrigger2", PlayerSkin::SKINS[2], "NestLeft") {}
};

} // namespace puffet::triggers
