/*
 * Lets the display list measure, hit-test and draw a shared BitmapData. Without an image, or with
 * a disposed one, there are no bounds and nothing can be hit.
 */
#include "platform/Bitmap.h"

#include "platform/DisplayState.h"
#include "platform/Renderer.h"

namespace platform {

std::optional<Rectangle> Bitmap::_contentBounds() const {
    if (!bitmapData || bitmapData->width() == 0) return std::nullopt;
    return bitmapData->rect();
}

// The whole rectangle counts, transparent pixels too.
bool Bitmap::_hitContent(Point local) const {
    const std::optional<Rectangle> bounds = _contentBounds();
    return bounds && bounds->contains(local.x, local.y);
}

void Bitmap::_drawContent(Renderer& renderer, const Matrix& toTarget, const ColorTransform& color) const {
    if (bitmapData)
        renderer.drawBitmap(bitmapData, bitmapData->rect(), bitmapData->rect(), toTarget, color, smoothing);
}

void Bitmap::_appendContentState(DisplayState& out) const {
    DisplayObject::_appendContentState(out);
    out.addPointer(bitmapData.get());
    // Pixels can change while the pointer stays the same; the version makes such a change part of
    // the state.
    out.addId(bitmapData ? bitmapData->version() : 0);
    out.addFlag(smoothing);
}

} // namespace platform
