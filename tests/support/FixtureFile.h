#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

// The bytes of a file under tests/fixtures/ ("maps/objects.tmx").
inline std::string readFixtureFile(const std::string& relativePath) {
    const std::string path = std::string(QUENDLE_FIXTURE_DIR) + "/" + relativePath;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
