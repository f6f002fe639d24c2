#pragma once

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"

#include <memory>

namespace platform {

// Shows a BitmapData at (0, 0) of its own coordinates, one unit per pixel. Several bitmaps may share
// one BitmapData; changes to its pixels show from the next frame. smoothing samples bilinearly where
// the renderer can (window renderers), otherwise the nearest pixel.
class Bitmap : public DisplayObject {
public:
    Bitmap() = default;
    explicit Bitmap(std::shared_ptr<BitmapData> data, bool smooth = false)
        : bitmapData(std::move(data)), smoothing(smooth) {}

    std::shared_ptr<BitmapData> bitmapData;
    bool smoothing = false;

    std::optional<Rectangle> _contentBounds() const override;
    bool _hitContent(Point local) const override;
    void _drawContent(Renderer& renderer, const Matrix& toTarget, const ColorTransform& color) const override;
    void _appendContentState(DisplayState& out) const override;
};

} // namespace platform
