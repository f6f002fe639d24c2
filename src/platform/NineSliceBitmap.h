#pragma once

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"

#include <memory>

namespace platform {

// A bitmap scaled by nine slices: the corners keep their size, the edges stretch along one axis and the
// centre (`inner`, in source pixels) stretches both ways. It never gets smaller than the source minus
// its centre. It keeps its own copy of the image it is given. width/height set the drawn size (the
// scale stays as it is).
class NineSliceBitmap : public DisplayObject {
public:
    NineSliceBitmap(const std::shared_ptr<BitmapData>& source, const Rectangle& inner);

    // Replaces the image (a copy is kept), keeping the size.
    void setBitmapData(const std::shared_ptr<BitmapData>& source);
    const std::shared_ptr<BitmapData>& bitmapData() const { return _source; }
    const Rectangle& inner() const { return _inner; }
    void setSize(double width, double height);
    double drawnWidth() const { return _width; }
    double drawnHeight() const { return _height; }
    void setWidth(double value) override { setSize(value, _height); }
    void setHeight(double value) override { setSize(_width, value); }

    bool smoothing = true;

    std::optional<Rectangle> _contentBounds() const override { return Rectangle{0, 0, _width, _height}; }
    bool _hitContent(Point local) const override {
        return Rectangle{0, 0, _width, _height}.contains(local.x, local.y);
    }
    void _drawContent(Renderer& renderer, const Matrix& toTarget, const ColorTransform& color) const override;
    void _appendContentState(DisplayState& out) const override;

private:
    std::shared_ptr<BitmapData> _source;
    Rectangle _inner;
    double _width = 0, _height = 0;
};

} // namespace platform
