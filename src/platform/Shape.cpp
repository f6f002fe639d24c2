/*
 * Draws the shape's triangles when it has any, and adds the graphics' version to the state after
 * what the base class adds.
 */
#include "platform/Shape.h"

#include "platform/DisplayState.h"
#include "platform/Renderer.h"

namespace platform {

void Shape::_drawContent(Renderer& renderer, const Matrix& toTarget, const ColorTransform& color) const {
    if (!graphics.empty()) renderer.drawTriangles(graphics.triangles(), toTarget, color);
}

void Shape::_appendContentState(DisplayState& out) const {
    DisplayObject::_appendContentState(out);
    out.addId(graphics.version());
}

} // namespace platform
