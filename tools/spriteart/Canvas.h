#pragma once

#include "Color.h"

#include <cairo.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace spriteart {

// One transparent ARGB image with a cairo context drawing into it.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Draws `paint` in a w x h space turned by `quarterTurns` clockwise quarter turns, so that the
    // space's own down points where the turn takes it; w x h must match the canvas once turned.
    void drawTurned(int quarterTurns, double w, double h, const std::function<void(cairo_t*)>& paint);
    // Draws `paint` at 1/factor resolution without antialiasing, then scales it up with hard pixels.
    void drawPixelated(int factor, const std::function<void(cairo_t*)>& paint);
    // Copies the whole of `source` with its top-left at x, y.
    void paste(const Canvas& source, double x, double y, double alpha = 1);
    // A copy turned by whole clockwise quarter turns (width and height swap on odd turns).
    std::shared_ptr<Canvas> turned(int quarterTurns) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A named picture bound for a sheet.
struct Frame {
    std::string name;
    std::shared_ptr<Canvas> image;
};
using FrameList = std::vector<Frame>;

// Small drawing vocabulary shared by the painters.
namespace draw {
void color(cairo_t* cr, const Color& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star of `points` points between the two radii, first point straight up.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
// Fills the current path, then outlines it; keeps nothing of the path.
void fillAndStroke(cairo_t* cr, const Color& fill, const Color& line, double lineWidth);
// The same with a dashed outline: `on` px drawn, `off` px left, in turn; leaves no dash set.
void fillAndDash(cairo_t* cr, const Color& fill, const Color& line, double lineWidth, double on, double off);
// Outlines the current path with a line over a wider halo; keeps nothing of the path.
void strokeOverHalo(cairo_t* cr, const Color& halo, double haloWidth, const Color& line, double lineWidth);
// A vertical gradient fill of the current path from `top` at y0 to `bottom` at y1.
void fillVertical(cairo_t* cr, const Color& top, const Color& bottom, double y0, double y1);
// Paints a round glow of `c` about cx, cy: `alpha` out to the inner radius, fading to nothing at the outer.
void glow(cairo_t* cr, double cx, double cy, double inner, double outer, const Color& c, double alpha);
// A chunky arrow pointing up, centred at cx, cy, `size` px tall; turn it with cairo first for others.
void arrowUp(cairo_t* cr, double cx, double cy, double size);
// A four-point twinkle used for sparkles.
void twinkle(cairo_t* cr, double cx, double cy, double size, const Color& c);
} // namespace draw

// Quarter turns and unit vectors of the four sides; index 0 down, 1 left, 2 up, 3 right, which
// is also the number of clockwise quarter turns that bring "down" to that side.
enum class Side { Down = 0, Left = 1, Up = 2, Right = 3 };
Side turnSide(Side side, int quarterTurns);
int sideDx(Side side);
int sideDy(Side side);
Side oppositeSide(Side side);

} // namespace spriteart
