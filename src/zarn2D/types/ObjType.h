#pragma once

namespace zarn {

// How the world treats a body: moved and resolved (DYNAMIC), an obstacle that pushes dynamic bodies
// out of itself (STATIC), or never colliding though it may run affectors (FIELD).
enum class ObjType { DYNAMIC, STATIC, FIELD };

} // namespace zarn
