#pragma once

// What the renderer's own files share: how a quad is laid out and which textures take no alpha.

#include "platform/DrawList.h"

#include <SDL.h>
#include <vector>

namespace platform::renderer {

constexpr Uint32 OPAQUE_FORMAT = SDL_PIXELFORMAT_RGB888; // the textures of images without transparency
// Scaled quads of at least this many visible pixels that stay as they are are scaled once and copied.
constexpr double MIN_SCALED_COPY = 256.0 * 256.0;

// A quad's two triangles, from its corners in order around it.
constexpr int QUAD_TRIANGLES[6] = {0, 1, 2, 0, 2, 3};

inline void appendQuad(std::vector<DrawList::Vertex>& vertices, const DrawList::Vertex (&corners)[4]) {
    for (int i : QUAD_TRIANGLES)
        vertices.push_back(corners[i]);
}

} // namespace platform::renderer
