/*
 * Turns drawing calls into one flat list of coloured triangles, which bounds and hit tests read
 * back. Whole shapes are filled and outlined at once, whereas a polygon made of lineTo calls is
 * gathered point by point and filled only when something closes it. Calls that end or replace a
 * fill, move the pen or draw a shape close that pending polygon first. Later triangles lie on top,
 * so the order in the list matters.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

uint64_t nextVersion() {
    // One counter serves all objects and starts handing out at 1, so 0 remains the version of a
    // Graphics not yet changed.
    static uint64_t counter = 0;
    return ++counter;
}

uint32_t argbOf(uint32_t rgb, double alpha) {
    // Opacity is clamped and rounded to a byte: 0.5 gives 127.5, which becomes 128.
    const auto a = uint32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    return (a << 24) | (rgb & 0xFFFFFF);
}

Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
// Twice the signed area of triangle o, a, b. With y down it is positive when the corners run
// clockwise on screen, and zero when they lie on one line.
double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// A zero vector stays zero instead of dividing by zero; _stroke relies on this to notice a path
// that doubles back.
Point normalized(Point v) {
    const double length = std::hypot(v.x, v.y);
    return length > 0 ? Point{v.x / length, v.y / length} : Point{};
}

// Drops repeated points (and a last point equal to the first when closed).
std::vector<Point> withoutRepeats(const std::vector<Point>& points, bool closed) {
    std::vector<Point> out;
    for (const Point& p : points)
        if (out.empty() || out.back() != p) out.push_back(p);
    if (closed && out.size() > 1 && out.front() == out.back()) out.pop_back();
    return out;
}

// Points along an ellipse arc, centre c, radii rx/ry, from angle `from` to `to` (radians, y down).
void appendArc(std::vector<Point>& out, Point c, double rx, double ry, double from, double to) {
    const double span = std::abs(to - from);
    // Aims at pieces about 3 units long, between 2 and 64 of them. A quarter circle of radius 10
    // is 15.7 long and gets 6; a full circle of radius 40 would need 84 and gets 64.
    const int steps = std::clamp(int(std::ceil(span * std::max(rx, ry) / 3)), 2, 64);
    for (int i = 0; i <= steps; ++i) {
        const double t = from + (to - from) * i / steps;
        out.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
    }
}

bool inTriangle(Point p, Point a, Point b, Point c) {
    const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool hasNegative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool hasPositive = d1 > 0 || d2 > 0 || d3 > 0;
    // Mixed signs mean the point is outside. Zeros count for neither side, so points on an edge
    // are inside, and either winding works.
    return !(hasNegative && hasPositive);
}

} // namespace

void Graphics::_changed() {
    _version = nextVersion();
}

void Graphics::clear() {
    _triangles.clear();
    _fill.reset();
    _line.reset();
    _thickness = 1;
    _path.clear();
    _fillPath.clear();
    _changed();
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
    // The pending polygon must be filled before the colour changes, or it would take the new one.
    _closeFillPath();
    _fill = argbOf(rgb, alpha);
}

void Graphics::endFill() {
    _closeFillPath();
    _fill.reset();
}

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
    if (thickness < 0 || std::isnan(thickness)) {
        _line.reset();
        return;
    }
    _line = argbOf(rgb, alpha);
    // Thinner lines are widened to one unit, so 0 and 0.5 both draw as 1.
    _thickness = std::max(thickness, 1.0);
}

void Graphics::moveTo(double x, double y) {
    // Each move inside a fill ends the polygon so far, so separate outlines are filled separately
    // and do not cut holes in each other.
    _closeFillPath();
    _path = {{x, y}};
}

void Graphics::lineTo(double x, double y) {
    // Without an earlier point the line starts at the origin.
    const Point from = _path.empty() ? Point{} : _path.back();
    if (_path.empty()) _path.push_back(from);
    const Point to{x, y};
    if (_fill) {
        if (_fillPath.empty()) {
            _fillPath.push_back(from);
            // Must be noted before the stroke below adds triangles, because the fill is later
            // inserted at this position.
            _fillPathStart = _triangles.size();
        }
        _fillPath.push_back(to);
    }
    if (_line) _stroke({from, to}, false);
    _path.push_back(to);
    _changed();
}

void Graphics::drawRect(double x, double y, double width, double height) {
    _shape({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}});
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    // Radii are half the ellipse size and at most half the side. For a 100 x 40 rectangle with
    // ellipse width 60 and no height given, rx is 30 and ry is cut from 30 to 20.
    const double rx = std::clamp(ellipseWidth / 2, 0.0, width / 2);
    const double ry = std::clamp((ellipseHeight < 0 ? ellipseWidth : ellipseHeight) / 2, 0.0, height / 2);
    if (rx <= 0 || ry <= 0) return drawRect(x, y, width, height);
    const double pi = std::numbers::pi;
    std::vector<Point> outline;
    // The four arcs run clockwise on screen from the left edge; joining the end of one to the
    // start of the next makes the straight sides.
    appendArc(outline, {x + rx, y + ry}, rx, ry, pi, 1.5 * pi);
    appendArc(outline, {x + width - rx, y + ry}, rx, ry, 1.5 * pi, 2 * pi);
    appendArc(outline, {x + width - rx, y + height - ry}, rx, ry, 0, 0.5 * pi);
    appendArc(outline, {x + rx, y + height - ry}, rx, ry, 0.5 * pi, pi);
    _shape(outline);
}

void Graphics::drawCircle(double x, double y, double radius) {
    drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    std::vector<Point> outline;
    appendArc(outline, {x + width / 2, y + height / 2}, width / 2, height / 2, 0, 2 * std::numbers::pi);
    _shape(outline);
}

void Graphics::_shape(const std::vector<Point>& outline) {
    _closeFillPath();
    const std::vector<Point> points = withoutRepeats(outline, true);
    if (points.size() < 2) return;
    // Filled first so that the outline covers the edge. The fan fill suffices because the shapes
    // passed in are convex.
    if (_fill) _fillConvex(points, *_fill);
    if (_line) _stroke(points, true);
    // A following lineTo continues from the shape's first point.
    _path = {points.front()};
    _changed();
}

void Graphics::_closeFillPath() {
    // The path is taken and emptied even when nothing gets filled, so leftover points cannot join
    // the next polygon.
    std::vector<Point> path = std::move(_fillPath);
    _fillPath.clear();
    if (!_fill || path.size() < 3) return;
    // The fill lies beneath the lines drawn along its path since it began.
    std::vector<Vertex> lines(_triangles.begin() + long(_fillPathStart), _triangles.end());
    _triangles.resize(_fillPathStart);
    _fillPolygon(withoutRepeats(path, true), *_fill);
    _triangles.insert(_triangles.end(), lines.begin(), lines.end());
    _changed();
}

void Graphics::_triangle(Point a, Point b, Point c, uint32_t argb) {
    _triangles.push_back({float(a.x), float(a.y), argb});
    _triangles.push_back({float(b.x), float(b.y), argb});
    _triangles.push_back({float(c.x), float(c.y), argb});
}

// A fan from the first corner: n corners give n - 2 triangles, and fewer than three give none.
void Graphics::_fillConvex(const std::vector<Point>& outline, uint32_t argb) {
    for (size_t i = 1; i + 1 < outline.size(); ++i)
        _triangle(outline[0], outline[i], outline[i + 1], argb);
}

// Ear clipping: repeatedly cuts off a convex corner that holds no other corner.
void Graphics::_fillPolygon(std::vector<Point> outline, uint32_t argb) {
    double area = 0;
    for (size_t i = 0; i < outline.size(); ++i)
        area += cross({}, outline[i], outline[(i + 1) % outline.size()]);
    // The sum is twice the signed area. Turning a negative outline round makes convex corners give
    // a positive cross product, which the ear test below expects.
    if (area < 0) std::reverse(outline.begin(), outline.end());
    while (outline.size() > 3) {
        const size_t n = outline.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            const Point a = outline[(i + n - 1) % n], b = outline[i], c = outline[(i + 1) % n];
            // Corners that bend inward or lie on a straight line are no ears.
            if (cross(a, b, c) <= 0) continue;
            bool holdsOther = false;
            for (size_t j = 0; j < n && !holdsOther; ++j) {
                const Point& p = outline[j];
                // The ear's own three corners are skipped, as they would always count as inside.
                // Another corner on its edge does block the cut.
                holdsOther = j != i && j != (i + 1) % n && j != (i + n - 1) % n && inTriangle(p, a, b, c);
            }
            if (holdsOther) continue;
            _triangle(a, b, c, argb);
            outline.erase(outline.begin() + long(i));
            cut = true;
        }
        if (!cut) break; // degenerate rest (crossing or collinear edges): fill what remains as a fan
    }
    _fillConvex(outline, argb);
}

// Lines are quads of the line thickness centred on the path: corners of closed paths are mitred,
// open ends are squared off half a thickness beyond their points.
void Graphics::_stroke(const std::vector<Point>& rawPath, bool closed) {
    const std::vector<Point> path = withoutRepeats(rawPath, closed);
    const uint32_t argb = *_line;
    const double half = _thickness / 2;
    if (path.size() < 2) return;
    // Each piece of an open path gets its own rectangle. At thickness 4, a line from (0, 0) to
    // (10, 0) covers x from -2 to 12 and y from -2 to 2.
    if (!closed) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const Point d = normalized(minus(path[i + 1], path[i]));
            const Point n{-d.y * half, d.x * half};
            const Point a{path[i].x - d.x * half, path[i].y - d.y * half};
            const Point b{path[i + 1].x + d.x * half, path[i + 1].y + d.y * half};
            const Point a1{a.x + n.x, a.y + n.y}, a2{a.x - n.x, a.y - n.y};
            const Point b1{b.x + n.x, b.y + n.y}, b2{b.x - n.x, b.y - n.y};
            _triangle(a1, b1, b2, argb);
            _triangle(a1, b2, a2, argb);
        }
        return;
    }
    const size_t n = path.size();
    std::vector<Point> outer(n), inner(n);
    for (size_t i = 0; i < n; ++i) {
        const Point p = path[(i + n - 1) % n], v = path[i], q = path[(i + 1) % n];
        const Point d1 = normalized(minus(v, p)), d2 = normalized(minus(q, v));
        const Point n1{-d1.y, d1.x}, n2{-d2.y, d2.x};
        Point m = normalized({n1.x + n2.x, n1.y + n2.y});
        // The two normals cancel out where the path turns straight back, so the first one is used
        // alone.
        if (m == Point{}) m = n1;
        // The mitre grows as the corner sharpens: with half a thickness of 2, a right angle gives
        // 2 / 0.707, about 2.83. The floor of 0.25 limits it to four times half the thickness, so
        // sharp corners do not shoot out into long spikes.
        const double length = half / std::max(m.x * n1.x + m.y * n1.y, 0.25);
        outer[i] = {v.x + m.x * length, v.y + m.y * length};
        inner[i] = {v.x - m.x * length, v.y - m.y * length};
    }
    // The index wraps round, so the last quad joins the ring back to its first corner.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        _triangle(outer[i], outer[j], inner[j], argb);
        _triangle(outer[i], inner[j], inner[i], argb);
    }
}

// Measured on the triangles, so line thickness and mitres count, while a polygon still pending
// does not.
std::optional<Rectangle> Graphics::bounds() const {
    if (_triangles.empty()) return std::nullopt;
    float left = _triangles[0].x, top = _triangles[0].y, right = left, bottom = top;
    for (const Vertex& v : _triangles) {
        left = std::min(left, v.x);
        top = std::min(top, v.y);
        right = std::max(right, v.x);
        bottom = std::max(bottom, v.y);
    }
    return Rectangle{left, top, double(right) - left, double(bottom) - top};
}

// Colour plays no part, so a fully transparent fill is hit as well.
bool Graphics::hitTest(Point local) const {
    for (size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const Point a{_triangles[i].x, _triangles[i].y}, b{_triangles[i + 1].x, _triangles[i + 1].y},
            c{_triangles[i + 2].x, _triangles[i + 2].y};
        if (inTriangle(local, a, b, c)) return true;
    }
    return false;
}

} // namespace platform
