/*
 * Loads a TrueType font through stb_truetype and turns text into cairo outlines. The constructor
 * reads the whole file and sets up the font info that both text methods work from. measure and
 * appendPath walk the text with the same scale, advances and kerning, so a canvas sized by one
 * fits the outlines of the other; a change to the spacing belongs in both.
 */
#include "GameFont.h"

#include "platform/WholeFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#include <stdexcept>

namespace spriteart {

// stbtt_InitFont keeps a pointer to the bytes instead of copying them, so data_ must stay
// unchanged for as long as info_ is in use.
GameFont::GameFont(const std::string& path) : info_(new stbtt_fontinfo) {
    const std::string bytes = platform::WholeFile::read(path).value_or("");
    data_.assign(bytes.begin(), bytes.end());
    if (data_.empty() || !stbtt_InitFont(info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        // An object whose constructor throws gets no destructor call, so info_ has to be freed
        // here.
        delete info_;
        throw std::runtime_error("cannot read the font " + path);
    }
}

GameFont::~GameFont() {
    delete info_;
}

GameFont::Extent GameFont::measure(const std::string& text, double size) const {
    const double scale = stbtt_ScaleForPixelHeight(info_, float(size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_, &ascent, &descent, &gap);
    double width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info_, text[i], &advance, &bearing);
        width += advance;
        if (i + 1 < text.size()) width += stbtt_GetCodepointKernAdvance(info_, text[i], text[i + 1]);
    }
    // The scale makes ascent plus descent equal `size`. With font values of 800 and -200, size 50
    // gives a scale of 0.05, an ascent of 40 and a descent of 10. Both belong to the font, not the
    // text, so even an empty text has them.
    return {width * scale, ascent * scale, -descent * scale};
}

void GameFont::appendPath(cairo_t* cr, const std::string& text, double x, double y, double size) const {
    const double scale = stbtt_ScaleForPixelHeight(info_, float(size));
    double pen = x;
    // Font units have y up; the canvas has y down.
    auto at = [&](double fx, double fy, double& ox, double& oy) {
        ox = pen + fx * scale;
        oy = y - fy * scale;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        stbtt_vertex* vertices = nullptr;
        const int count = stbtt_GetCodepointShape(info_, text[i], &vertices);
        for (int v = 0; v < count; ++v) {
            const stbtt_vertex& vertex = vertices[v];
            double px, py;
            at(vertex.x, vertex.y, px, py);
            switch (vertex.type) {
            case STBTT_vmove:
                // stb's contours carry no closing command, so each new one closes the one before
                // it. An open sub-path left by the caller would be closed too.
                cairo_close_path(cr);
                cairo_move_to(cr, px, py);
                break;
            case STBTT_vline:
                cairo_line_to(cr, px, py);
                break;
            case STBTT_vcurve: {
                double qx, qy, sx, sy;
                at(vertex.cx, vertex.cy, qx, qy);
                // The vertex holds only the control point and the end, so the start comes from
                // cairo. Along one axis, a curve from 0 by way of 3 back to 0 gets both cubic
                // control points at 2.
                cairo_get_current_point(cr, &sx, &sy);
                // A quadratic curve as the cubic that traces it.
                cairo_curve_to(cr, sx + 2.0 / 3 * (qx - sx), sy + 2.0 / 3 * (qy - sy),
                               px + 2.0 / 3 * (qx - px), py + 2.0 / 3 * (qy - py), px, py);
                break;
            }
            case STBTT_vcubic: {
                double ax, ay, bx, by;
                at(vertex.cx, vertex.cy, ax, ay);
                at(vertex.cx1, vertex.cy1, bx, by);
                cairo_curve_to(cr, ax, ay, bx, by, px, py);
                break;
            }
            default:
                break;
            }
        }
        // Closes the last contour. A space has no vertices and only moves the pen.
        if (count > 0) cairo_close_path(cr);
        stbtt_FreeShape(info_, vertices);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info_, text[i], &advance, &bearing);
        pen += advance * scale;
        if (i + 1 < text.size()) pen += stbtt_GetCodepointKernAdvance(info_, text[i], text[i + 1]) * scale;
    }
}

} // namespace spriteart
