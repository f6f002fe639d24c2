/*
 * These tests take images through files and byte buffers and back, and check that pixels survive
 * and that bad or oversized input yields a null image. Pixel data goes out through savePNG or the
 * JPEG writer, or is written by hand as bytes, then comes in through loadPNG for a path or
 * loadImage for a buffer. The size tests also read the header on its own, so the claimed size is
 * checked apart from the refusal to decode. Tests that create a file remove it at their end, after
 * the last load from it.
 */
#include "platform/BitmapData.h"
#include "platform/BitmapTestImages.h"
#include "platform/ImageHeader.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <filesystem>
#include <fstream>
#include <stb/stb_image_write.h>

using namespace platform;

namespace {
// The iterator pair converts char by char, so a byte of 0x80 or more, negative where char is
// signed, wraps back to its value: 0x89 stays 0x89.
std::vector<uint8_t> readBytes(const std::string& path) {
    const std::string bytes = readTextFile(path);
    return {bytes.begin(), bytes.end()};
}

// Builds a name without creating anything; the caller writes and removes the file.
std::string tempPath(const std::string& name) {
    return (std::filesystem::path(::testing::TempDir()) / ("quendle-bitmap-" + name)).string();
}
} // namespace

TEST(BitmapImageFile, PngRoundTripKeepsEveryPixelAndAlpha) {
    // Three by two, so swapped sides would show, with opaque, partly transparent and fully
    // transparent pixels.
    auto image = imageOf(3, 2, {0xFFFF0000, 0x80123456, 0x00000000, 0x01FFFFFF, 0xFF00FF00, 0x7F0000FF});
    const std::string path = tempPath("roundtrip.png");
    ASSERT_TRUE(image->savePNG(path));

    auto fromFile = BitmapData::loadPNG(path);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->width(), 3);
    EXPECT_EQ(fromFile->height(), 2);
    // Fully transparent pixels may come back with any colour; only their alpha is kept.
    std::vector<uint32_t> expected = pixelsOf(*image), loaded = pixelsOf(*fromFile);
    // Index 2 is the fully transparent pixel; masking turns a result such as 0x00FFFFFF into the
    // expected 0.
    loaded[2] &= 0xFF000000;
    EXPECT_EQ(loaded, expected);

    auto fromBytes = BitmapData::loadImage(readBytes(path));
    ASSERT_NE(fromBytes, nullptr);
    // No mask here: both loaders read the same file, so they must agree even on the colour under
    // the transparent pixel.
    EXPECT_EQ(pixelsOf(*fromBytes), pixelsOf(*fromFile));
    std::filesystem::remove(path);
}

TEST(BitmapImageFile, DecodesGifTransparencyAndJpeg) {
    // 2 x 1 GIF: a red pixel and a pixel of the transparent index.
    const std::vector<uint8_t> gif = {'G',  'I',  'F', '8', '9', 'a',  2, 0, 1, 0, 0x80, 0, 0, //
                                      0xFF, 0,    0,   0,   0,   0xFF,                         // palette
                                      0x21, 0xF9, 4,   1,   0,   0,    1, 0, // index 1 clear
                                      0x2C, 0,    0,   0,   0,   2,    0, 1, 0, 0, 2,    2, 0x44,
                                      0x0A, 0,    0x3B}; // pixels
    auto fromGif = BitmapData::loadImage(gif);
    ASSERT_NE(fromGif, nullptr);
    EXPECT_EQ(fromGif->getPixel32(0, 0), 0xFFFF0000u);
    // The colour beneath a clear pixel is left open; its alpha must be zero.
    EXPECT_EQ(fromGif->getPixel32(1, 0) >> 24, 0u);

    std::vector<uint8_t> rgb;
    // One flat colour leaves JPEG no detail to lose, so a small tolerance is enough below.
    for (int i = 0; i < 8 * 8; ++i)
        rgb.insert(rgb.end(), {0xFF, 0x80, 0x00});
    std::vector<uint8_t> jpeg;
    // The writer may hand over its output in several pieces, so each goes at the end of the vector
    // passed as context.
    const auto append = [](void* out, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(out)->insert(static_cast<std::vector<uint8_t>*>(out)->end(), bytes,
                                                        bytes + size);
    };
    ASSERT_NE(stbi_write_jpg_to_func(append, &jpeg, 8, 8, 3, rgb.data(), 95), 0);
    auto fromJpeg = BitmapData::loadImage(jpeg);
    ASSERT_NE(fromJpeg, nullptr);
    const uint32_t p = fromJpeg->getPixel32(4, 4);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(double((p >> 16) & 0xFF), 255, 4);
    EXPECT_NEAR(double((p >> 8) & 0xFF), 128, 4);
    EXPECT_NEAR(double(p & 0xFF), 0, 4);
}

TEST(BitmapImageFile, UnreadableInputGivesNull) {
    EXPECT_EQ(BitmapData::loadPNG(tempPath("missing.png")), nullptr);
    EXPECT_EQ(BitmapData::loadImage({}), nullptr);
    // The start of a PNG signature with too few bytes after it.
    EXPECT_EQ(BitmapData::loadImage({0x89, 'P', 'N', 'G', 1, 2, 3}), nullptr);
    EXPECT_FALSE(BitmapData(2, 2).savePNG(tempPath("no-such-folder/x.png")));
}

// Each file claims far more pixels than it holds; a loader that trusts the claim allocates gigabytes.
TEST(BitmapImageFile, RefusesImagesPastTheSizeCapBeforeDecoding) {
    // 57 bytes: a PNG header claiming 100000 x 100000, an empty IDAT and IEND.
    const std::vector<uint8_t> hugePng = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0, 0x08, 0x06, 0x00, 0x00, 0x00, 0xA8,
        0x52, 0x0B, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x44, 0x41, 0x54, 0x35, 0xAF, 0x06, 0x1E,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // A GIF whose screen is 1 x 1 and whose first frame is 60000 x 60000.
    const std::vector<uint8_t> hugeGifFrame = {
        'G',  'I', 'F', '8', '9', 'a',  1,    0,    1,    0, 0, 0, 0, //
        0x2C, 0,   0,   0,   0,   0x60, 0xEA, 0x60, 0xEA, 0, 2, 2, 0x44, 0x0A, 0, 0x3B};
    // A JPEG with a comment segment, then a baseline frame of 65535 x 65535.
    const std::vector<uint8_t> hugeJpeg = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x04, 'h',  'i',
                                           0xFF, 0xC0, 0x00, 0x0B, 0x08, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xD9};
    // The cases refer to the vectors above without copying them, so those must outlive the loop.
    struct Case {
        const char* name;
        const std::vector<uint8_t>& bytes;
        uint32_t width, height;
    };
    for (const Case& c : {Case{"png", hugePng, 100000, 100000}, Case{"gif", hugeGifFrame, 60000, 60000},
                          Case{"jpeg", hugeJpeg, 65535, 65535}}) {
        SCOPED_TRACE(c.name);
        // The header has to be readable even though the image is refused. For the GIF the expected
        // size is the frame's 60000, not the screen's 1.
        const std::optional<ImageHeader> header = ImageHeader::read(c.bytes);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
        EXPECT_EQ(BitmapData::loadImage(c.bytes), nullptr);
    }
    const std::string path = tempPath("huge.png");
    {
        // Binary mode keeps newline bytes in the PNG from being translated on platforms that do
        // so. The enclosing block closes the stream, so the data is on disk before loadPNG opens
        // the path.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(hugePng.data()), std::streamsize(hugePng.size()));
    }
    EXPECT_EQ(BitmapData::loadPNG(path), nullptr);
    std::filesystem::remove(path);
}

TEST(BitmapImageFile, LoadsAnImageAtTheCapAndRefusesOnePixelMore) {
    const std::string path = tempPath("wide.png");
    ASSERT_TRUE(BitmapData(8192, 1).savePNG(path));
    const auto atCap = BitmapData::loadPNG(path);
    ASSERT_NE(atCap, nullptr);
    EXPECT_EQ(atCap->width(), 8192);

    // The same file with its width raised to 8193 in the header.
    std::vector<uint8_t> bytes = readBytes(path);
    // Signature, chunk length and type take 16 bytes, then width and height take 4 each, so 24
    // bytes cover both fields.
    ASSERT_GT(bytes.size(), 24u);
    // The width is big-endian in bytes 16 to 19. 8192 is 0x2000 and 8193 is 0x2001, so these two
    // low bytes hold the whole change.
    bytes[18] = 0x20;
    bytes[19] = 0x01;
    // Shows that the edit reached the width field before the refusal is tested.
    EXPECT_EQ(ImageHeader::read(bytes)->width, 8193u);
    EXPECT_EQ(BitmapData::loadImage(bytes), nullptr);
    std::filesystem::remove(path);
}
