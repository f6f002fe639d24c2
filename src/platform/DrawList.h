#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Texture;

namespace platform {

// A frame's drawing as the renderer queues it before anything reaches the target: batches of
// triangles, each with its texture (and which upload of it), filtering and clip. Two lists compare
// batch by batch, so what a frame draws just as the last one did can be told apart from what changed.
class DrawList {
public:
    struct Vertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
        bool operator==(const Vertex&) const = default;
    };
    struct Clip {
        int x0, y0, x1, y1;
        bool operator==(const Clip&) const = default;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        // The part both cover; empty() when they do not meet.
        Clip intersection(const Clip& o) const {
            return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        }
    };
    struct Batch {
        SDL_Texture* texture = nullptr; // nullptr: coloured triangles
        uint64_t textureSerial = 0;     // which texture, never reused (addresses are)
        uint64_t textureVersion = 0;    // which pixels it held
        bool smoothing = false;
        bool opaqueTexels = false; // its quads show opaque texels only: at full alpha nothing to blend
        // Its one quad's alpha is a fade to draw into the texels, not one for SDL to modulate them by.
        bool fadesTexels = false;
        std::optional<Clip> clip;
        size_t first = 0, count = 0; // vertices
    };
    // A place in a list: a batch and a number of its vertices before the place.
    struct Position {
        size_t batch = 0, vertex = 0;
        bool operator==(const Position&) const = default;
    };

    static constexpr size_t QUAD = 6; // vertices: two triangles, corners 0 1 2 and 0 2 3
    // Whether a quad's corners make a rectangle along the screen's axes, which SDL draws as one.
    static bool isRectangle(const Vertex* quad);

    std::vector<Vertex> vertices;
    std::vector<Batch> batches;

    void clear();
    bool empty() const { return batches.empty(); }
    Position end() const { return {batches.size(), 0}; }
    // How many vertices come before `position`.
    size_t verticesBefore(Position position) const;
    // How far this list draws the same as `other`, from the start. A textured batch may be cut inside,
    // between whole quads; coloured triangles only whole.
    Position commonStart(const DrawList& other) const;
    // Makes this a copy of `other` up to `position`.
    void assignStart(const DrawList& other, Position position);
    // Where this list draws otherwise than `other`: rectangles of whole pixels (within the batches'
    // clips, a pixel beyond the quads) that hold everything either list draws differently. nullopt when
    // the lists are not laid out alike: as many vertices, each under the same clip, textured or not.
    std::optional<std::vector<Clip>> changedAreas(const DrawList& other) const;
};

} // namespace platform
