#pragma once

#include "puffet/triggers/AchievementTrigger.h"

namespace puffet::triggers {

// The hidden item of world 4.
class AchievementTrigger4 : public AchievementTrigger {
public:
    // The argument is ignored.
    explicit AchievementTrigger4(const std::string& = "")
        : AchievementTrigger("puffet.triggers.AchievementTrigger4", PlayerSkin::SKINS[4], "NestDown") {}
};

} // namespace puffet::triggers
