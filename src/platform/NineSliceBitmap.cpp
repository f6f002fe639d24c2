/*
 * Draws a bitmap as a three by three grid, cut at the edges of the inner rectangle. setSize keeps
 * the drawn size at or above what the fixed borders need, and _drawContent relies on that so the
 * far cut never falls before the near one.
 */
#include "platform/NineSliceBitmap.h"

#include "platform/DisplayState.h"
#include "platform/Renderer.h"

#include <algorithm>

namespace platform {

NineSliceBitmap::NineSliceBitmap(const std::shared_ptr<BitmapData>& source, const Rectangle& inner)
    : _inner(inner) {
    // Sets the minimum size first, as the size is still 0 by 0; the next line then raises it to
    // the full source size.
    setBitmapData(source);
    if (_source) setSize(_source->width(), _source->height());
}

void NineSliceBitmap::setBitmapData(const std::shared_ptr<BitmapData>& source) {
    _source = source ? source->clone() : nullptr;
    // The new image may have wider borders, so the current size is checked against its minimum
    // again.
    setSize(_width, _height);
}

void NineSliceBitmap::setSize(double width, double height) {
    // What the two borders take together: a source 30 wide with an inner width of 10 needs at
    // least 20.
    const double minWidth = _source ? _source->width() - _inner.width : 0;
    const double minHeight = _source ? _source->height() - _inner.height : 0;
    _width = std::max(width, minWidth);
    _height = std::max(height, minHeight);
}

void NineSliceBitmap::_drawContent(Renderer& renderer, const Matrix& toTarget,
                                   const ColorTransform& color) const {
    if (!_source || _source->width() == 0) return;
    const double sw = _source->width(), sh = _source->height();
    const double srcX[4] = {0, _inner.x, _inner.right(), sw};
    const double srcY[4] = {0, _inner.y, _inner.bottom(), sh};
    // The outer columns keep their source width and the middle takes the rest. With a 30 wide
    // source, inner from 10 to 20 and a drawn width of 50, the cuts are 0, 10, 40, 50.
    const double dstX[4] = {0, _inner.x, _width - (sw - _inner.right()), _width};
    const double dstY[4] = {0, _inner.y, _height - (sh - _inner.bottom()), _height};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const Rectangle src{srcX[column], srcY[row], srcX[column + 1] - srcX[column],
                                srcY[row + 1] - srcY[row]};
            const Rectangle dst{dstX[column], dstY[row], dstX[column + 1] - dstX[column],
                                dstY[row + 1] - dstY[row]};
            // At the minimum size the middle slices have no extent, and an inner rectangle
            // touching the border leaves empty outer ones.
            if (!src.isEmpty() && !dst.isEmpty())
                renderer.drawBitmap(_source, src, dst, toTarget, color, smoothing);
        }
}

void NineSliceBitmap::_appendContentState(DisplayState& out) const {
    DisplayObject::_appendContentState(out);
    out.addPointer(_source.get());
    out.addId(_source ? _source->version() : 0);
    out.add(_inner.x, _inner.y, _inner.width, _inner.height, _width, _height);
    out.addFlag(smoothing);
}

} // namespace platform
