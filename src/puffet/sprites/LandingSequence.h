#pragma once

namespace puffet::sprites {

// The name of the sequence that shows a landing toward the side the gravity key pulls to
// (A left, D right, W up, anything else down).
inline const char* landingSequence(int gravityKey) {
    switch (gravityKey) {
    case 65:
        return "landLeft";
    case 68:
        return "landRight";
    case 87:
        return "landUp";
    default:
        return "landDown";
    }
}

} // namespace puffet::sprites
