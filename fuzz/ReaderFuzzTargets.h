#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The bytes libFuzzer hands a target, as the text a reader takes.
inline std::string fuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
