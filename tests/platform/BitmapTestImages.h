#pragma once

#include "platform/BitmapData.h"

#include <cstdint>
#include <memory>
#include <vector>

// Small images written out pixel by pixel, row by row, for the bitmap tests.
inline std::shared_ptr<platform::BitmapData> imageOf(int width, int height,
                                                     const std::vector<uint32_t>& pixels) {
    auto image = std::make_shared<platform::BitmapData>(width, height);
    for (int i = 0; i < width * height; ++i)
        image->setPixel32(i % width, i / width, pixels[size_t(i)]);
    return image;
}

inline std::vector<uint32_t> pixelsOf(const platform::BitmapData& image) {
    const uint32_t* p = image.pixels();
    return p ? std::vector<uint32_t>(p, p + size_t(image.width()) * image.height()) : std::vector<uint32_t>{};
}
