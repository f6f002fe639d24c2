#pragma once

#include <map>
#include <optional>
#include <string>

namespace puffet {

class PuffetStage;

// One undo snapshot of the level in play: where the characters, the enemies and the eggs stood, and
// how they looked. Blocks are never recorded, so a rewind leaves them where they have come to lie.
struct StageState {
    struct Entry {
        double x = 0, y = 0; // position, pixels
        bool isDead = false; // a taken egg is dead
        double alpha = 1;    // the picture's opacity
        bool visible = true;
        // Characters: the sprite's pose (kept, not put back), gravity letter and facing.
        std::string action, gravity, facing;
        int dirArrayCurrent = 0; // enemies: where they stand in their cycle
        bool operator==(const Entry&) const = default;
    };
    // By each object's uniqueID, unique within the stage.
    std::map<std::string, Entry> entries;
    bool operator==(const StageState&) const = default;

    // The stage's characters, enemies and eggs as they are now; none when the moment is unsafe: when
    // any of them moves, or a character is not collidable (dying).
    static std::optional<StageState> take(const PuffetStage& stage);
    // Whether the world as it is now lets every recorded character stand where it stood: its tile free
    // of solid bodies other than characters, and one beside it on some side to rest against.
    bool isSafe(const PuffetStage& stage) const;
    // Puts the recorded objects back, eggs taken since included, and stands the characters up again;
    // an object without an entry, and a squisher, keeps its present state.
    void apply(PuffetStage& stage) const;
};

} // namespace puffet
