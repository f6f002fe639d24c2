#pragma once

#include "platform/Point.h"
#include "platform/Rectangle.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// Vector drawing in local coordinates, kept as coloured triangles for the renderer and hit tests.
// Shapes drawn between beginFill and endFill are filled; with a line style they are also outlined, the
// line centred on the edge. moveTo/lineTo draw lines and, inside a fill, outline a polygon that is filled
// when the fill ends (simple polygons: a path that crosses itself is filled by its ear-clipped outline).
class Graphics {
public:
    struct Vertex {
        float x, y;
        uint32_t argb;
    };

    void clear();
    void beginFill(uint32_t rgb, double alpha = 1);
    void endFill();
    // A thickness below zero turns lines off; zero is a one-pixel hairline.
    void lineStyle(double thickness = -1, uint32_t rgb = 0, double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double width, double height);
    // Corners are quarter ellipses ellipseWidth x ellipseHeight (ellipseHeight < 0: same as the width).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    // The ellipse inside the rectangle (x, y, width, height).
    void drawEllipse(double x, double y, double width, double height);

    // Every three vertices are one triangle, in drawing order.
    const std::vector<Vertex>& triangles() const { return _triangles; }
    bool empty() const { return _triangles.empty(); }
    std::optional<Rectangle> bounds() const;
    bool hitTest(Point local) const;
    // Changes with every drawing call; distinct across all Graphics of the process.
    uint64_t version() const { return _version; }

private:
    void _changed();
    void _closeFillPath();
    void _shape(const std::vector<Point>& outline);
    void _fillConvex(const std::vector<Point>& outline, uint32_t argb);
    void _fillPolygon(std::vector<Point> outline, uint32_t argb);
    void _stroke(const std::vector<Point>& path, bool closed);
    void _triangle(Point a, Point b, Point c, uint32_t argb);

    std::vector<Vertex> _triangles;
    std::optional<uint32_t> _fill; // argb while a fill is open
    std::optional<uint32_t> _line; // argb while lines are on
    double _thickness = 1;
    std::vector<Point> _path;     // the line path since the last moveTo
    std::vector<Point> _fillPath; // the polygon of lineTo calls inside the open fill
    size_t _fillPathStart = 0;    // the first triangle drawn since that polygon began
    uint64_t _version = 0;
};

} // namespace platform
