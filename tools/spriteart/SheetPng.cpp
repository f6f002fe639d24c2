/*
 * Converts a cairo image to PNG one row at a time through libpng, undoing the premultiplied alpha
 * on the way. Failures of libpng arrive by longjmp and are turned into exceptions after its
 * structs are freed.
 */
#include "SheetPng.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace spriteart {

namespace {

// Cairo's own unpremultiplying, so the written pixels match what its writer wrote.
uint8_t unpremultiply(uint32_t channel, uint32_t alpha) {
    // Rounds to nearest: channel 64 at alpha 128 gives 16384 / 128 = 128. Fully transparent pixels
    // become black, which also avoids dividing by zero. The channel must not exceed alpha, or the
    // cast would wrap.
    return alpha == 0 ? 0 : uint8_t((channel * 255 + alpha / 2) / alpha);
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

void writeSheetPng(cairo_surface_t* surface, const std::string& path) {
    // Pending cairo drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        throw std::runtime_error("cannot write " + path + ": not an ARGB image");

    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot write " + path);
    }
    // Allocated before setjmp, like the file handle, so that a longjmp skips no destructor. Keep
    // any new local that owns something above that point too.
    std::vector<uint8_t> row(size_t(width) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by stride, which may be larger than width * 4.
        const auto* pixels = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Cairo stores each pixel as a native-endian 32-bit value, so shifts pick the right
            // channel on any byte order.
            const uint32_t argb = pixels[x], alpha = argb >> 24;
            uint8_t* out = &row[size_t(x) * 4];
            out[0] = unpremultiply((argb >> 16) & 0xFF, alpha);
            out[1] = unpremultiply((argb >> 8) & 0xFF, alpha);
            out[2] = unpremultiply(argb & 0xFF, alpha);
            out[3] = uint8_t(alpha);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushed by hand because FileCloser ignores the result of fclose, and a late write error
    // would otherwise go unnoticed.
    if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
}

} // namespace spriteart
