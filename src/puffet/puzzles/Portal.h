#pragma once

#include "puffet/base/PuffetBlock.h"

#include <memory>
#include <optional>

namespace puffet::puzzles {

// One end of a pair of portals. A solid body lying wholly inside is moved to the other portal's corner
// and pushed out in that portal's direction; then both portals rest for half a second, so the arrival
// is not sent straight back. A portal the factory left without a partner does nothing.
class Portal : public PuffetBlock {
public:
    // A direction key code for the push out of this portal; none gives a portal that only receives.
    Portal();
    explicit Portal(int direction);

    static constexpr int LOCK_MS = 500;

    std::weak_ptr<Portal> exit;       // the partner, set on both by the factory
    bool inUse = false;               // both portals of a pair, for LOCK_MS after a teleport
    std::optional<int> exitDirection; // 37 left, 38 up, 39 right, 40 down

    void initGfx() override;
    // The "solid" affector: the teleport.
    void portato(zarn::ZarnObj& body);
    // The end of the lock, on both portals.
    void allowEntry();

private:
    std::shared_ptr<char> _alive = std::make_shared<char>(); // lets a pending unlock see the portal is gone
};

} // namespace puffet::puzzles
