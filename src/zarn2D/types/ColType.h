#pragma once

namespace zarn {

// STICKY: the velocity into a contact is cleared. BOUNCY: it is reversed and scaled. FIELD: never
// collides, its affectors act on every overlapping body. FIELD_WITHIN: only on bodies wholly inside it.
// NONE: tested by no rule, so it behaves as STICKY.
enum class ColType { STICKY, BOUNCY, FIELD, FIELD_WITHIN, NONE };

} // namespace zarn
