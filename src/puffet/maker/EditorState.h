#pragma once

#include <cstdint>
#include <string>

namespace puffet::maker {

// What of the level editor outlives its screens for the run of the app (test play tears the editor
// down and builds a new one on return): the level's name, the object the next rectangle gets and
// whether the level was won in test play since its last change. The level itself is
// MapWriter::stageXML. Nothing of it goes into the save store.
struct EditorState {
    static inline std::string currentLevelName;
    static inline std::string currentObjectRef = "puffet.blocks.Wall";
    static inline uint32_t currentObjectColor = 0;
    static inline bool levelHasBeenCompleted = false;
};

} // namespace puffet::maker
