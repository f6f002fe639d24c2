#pragma once

#include "zarn2D/types/ContactKind.h"

#include <string>
#include <string_view>

namespace zarn {

class ZarnObj;

// The contact rules: which pairs collide, how a contact is classified, how bodies are pushed apart,
// which "collision" events go out, and how velocities respond.
class ZarnCore {
public:
    // Overlaps at least this much taller than wide are side contacts; lower ledges are stepped onto.
    // Every world copies its own value here when it is built.
    static double stepHeight;

    // Resolves one pair: classify, push apart (sending "collision" events), then answer velocities.
    static void resolve(ZarnObj& a, ZarnObj& b);

    static bool checkCol(const ZarnObj& a, const ZarnObj& b);
    static bool collision_typeCheck(const ZarnObj& a, const ZarnObj& b);
    static bool collision_shapeCheck(const ZarnObj& a, const ZarnObj& b);
    static bool collision_shapeCheck_ballBox(const ZarnObj& ball, const ZarnObj& box);
    static ContactKind reflectAngle(const ZarnObj& a, const ZarnObj& b);
    static void push(ZarnObj& a, ZarnObj& b, ContactKind kind);
    static void equalPush_box(ZarnObj& a, ZarnObj& b);
    static void equalPush_ball(ZarnObj& a, ZarnObj& b);
    static void calculateVectors(ZarnObj& p, ZarnObj& q, ContactKind kind);

    // The last segment of a qualified class name, lower-cased: "puffet.blocks.Wall" gives "wall".
    static std::string refToString(std::string_view className);
};

} // namespace zarn
