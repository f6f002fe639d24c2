#pragma once

#include "TextFile.h"

// The bytes of a file under tests/fixtures/ ("maps/objects.tmx").
inline std::string readFixtureFile(const std::string& relativePath) {
    return readTextFile(std::string(QUENDLE_FIXTURE_DIR) + "/" + relativePath);
}
