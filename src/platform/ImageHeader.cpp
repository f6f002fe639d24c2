/*
 * Finds an image's format and pixel size by walking its leading bytes, without decoding any
 * pixels. ImageHeader::read() picks a reader by signature, and that reader checks the length
 * before each field it takes, so short input gives nullopt rather than a read past the end. The
 * byte helpers do no such check and rely on their callers.
 */
#include "platform/ImageHeader.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Takes at most 4 bytes, most significant first: 00 00 01 2C gives 300. The caller makes sure they
// exist.
uint32_t bigEndian(std::span<const uint8_t> bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[at + i];
    return value;
}

uint32_t littleEndian16(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8;
}

bool startsWith(std::span<const uint8_t> bytes, const char* magic, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

std::optional<ImageHeader> readPng(std::span<const uint8_t> bytes) {
    // The signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    return ImageHeader{ImageHeader::Format::Png, bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
}

// Markers C0 to CF start a frame, except C4, C8 and CC, which carry no frame size.
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageHeader> readJpeg(std::span<const uint8_t> bytes) {
    // Starts behind the two signature bytes read() has matched.
    size_t at = 2;
    while (at < bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        while (at < bytes.size() && bytes[at] == 0xFF) // fill bytes
            ++at;
        if (at >= bytes.size()) return std::nullopt;
        const uint8_t marker = bytes[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length follows
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) return std::nullopt; // no frame
        const size_t length = bigEndian(bytes, at, 2);
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            // From the length field on: 2 bytes length, 1 precision, 2 height, 2 width. Height
            // comes before width.
            if (at + 7 > bytes.size()) return std::nullopt;
            return ImageHeader{ImageHeader::Format::Jpeg, bigEndian(bytes, at + 5, 2),
                               bigEndian(bytes, at + 3, 2)};
        }
        // The length counts its own two bytes, so this lands on the next marker.
        at += length;
    }
    return std::nullopt;
}

std::optional<ImageHeader> readGif(std::span<const uint8_t> bytes) {
    if (bytes.size() < 13) return std::nullopt;
    ImageHeader header{ImageHeader::Format::Gif, littleEndian16(bytes, 6), littleEndian16(bytes, 8)};
    const uint8_t flags = bytes[10];
    // A global palette of 3 bytes per colour may follow the 13 header bytes: size bits of 7 give 3
    // << 8 = 768 bytes, so blocks start at 781.
    size_t at = 13 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0u);
    while (at < bytes.size()) {
        const uint8_t block = bytes[at++];
        if (block == 0x2C) { // image descriptor: left, top, width, height
            if (at + 8 > bytes.size()) return std::nullopt;
            header.width = std::max(header.width, littleEndian16(bytes, at + 4));
            header.height = std::max(header.height, littleEndian16(bytes, at + 6));
            return header;
        }
        if (block != 0x21 || at >= bytes.size()) return std::nullopt; // the trailer, or not a GIF
        ++at;                                                         // the extension's label
        while (at < bytes.size() && bytes[at] != 0)                   // sub-blocks up to the empty one
            at += size_t(bytes[at]) + 1;
        // Steps over the empty sub-block that ends the extension.
        ++at;
    }
    return std::nullopt;
}

} // namespace

const char* ImageHeader::typeName() const {
    switch (format) {
    case Format::Png:
        return "PNG";
    case Format::Jpeg:
        return "JPG";
    case Format::Gif:
        return "GIF";
    }
    return "";
}

std::optional<ImageHeader> ImageHeader::read(std::span<const uint8_t> bytes) {
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n", 8)) return readPng(bytes);
    if (startsWith(bytes, "\xFF\xD8", 2)) return readJpeg(bytes);
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6)) return readGif(bytes);
    return std::nullopt;
}

} // namespace platform
