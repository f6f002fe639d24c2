#pragma once

#include "platform/DisplayObject.h"
#include "platform/Graphics.h"

namespace platform {

// Vector drawing without children. Hits only where its fills and lines lie.
class Shape : public DisplayObject {
public:
    Graphics graphics;

    std::optional<Rectangle> _contentBounds() const override { return graphics.bounds(); }
    bool _hitContent(Point local) const override { return graphics.hitTest(local); }
    void _drawContent(Renderer& renderer, const Matrix& toTarget, const ColorTransform& color) const override;
    void _appendContentState(DisplayState& out) const override;
};

} // namespace platform
