#pragma once

#include "zarn2D/ZarnObj.h"
#include "zarn2D/types/SlopeType.h"

namespace zarn {

// A static body whose solid part is the right triangle filling half of its rectangle. Boxes are lifted
// along the slanted surface; balls bounce off it.
class ZarnSlopeObj : public ZarnObj {
public:
    explicit ZarnSlopeObj(std::string className = "zarn.ZarnSlopeObj");

    // Direction of the slanted surface, from the rectangle's size when the orientation was last set.
    platform::Point surfaceVector;

    SlopeType slopeType() const { return _slopeType; }
    // Set it after the rectangle has its final size: the surface is computed only here.
    void setSlopeType(SlopeType type);
    void setSurfaceVector();

    // Against another body: the column of the solid part under that body's centre.
    platform::Rectangle getColRect(const ZarnObj* other = nullptr) const override;

    // A ball on the surface: moved out along the normal by its speed, its velocity reflected.
    void respondToBall(ZarnObj& ball) const;

private:
    SlopeType _slopeType = SlopeType::BOTTOM_RIGHT;
};

} // namespace zarn
