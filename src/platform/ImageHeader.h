#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// The format and pixel size an image file claims, read from its header alone, so that a size past the
// cap is refused before a decoder allocates for it.
struct ImageHeader {
    enum class Format { Png, Jpeg, Gif };

    Format format;
    uint32_t width = 0;
    uint32_t height = 0;

    // The SDL_image type name of the format ("PNG", "JPG", "GIF").
    const char* typeName() const;

    // nullopt when the bytes are not a PNG, JPEG or GIF, or end before their size is given. For a GIF
    // the size is the larger of the screen and the first frame, the frame being what is decoded.
    static std::optional<ImageHeader> read(std::span<const uint8_t> bytes);
};

} // namespace platform
