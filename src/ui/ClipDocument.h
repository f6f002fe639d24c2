#pragma once

#include "platform/Easing.h"

#include <optional>
#include <string>
#include <vector>

namespace zarn::ui {

// An animated scene clip as text: named child pictures (atlas keys) whose placement and opacity are
// keyframed over seconds. A clip plays from 0 to `length`, then again from `loopFrom`.
//
//   { "length": 4, "loopFrom": 2,
//     "children": [ { "name": "title", "image": "logo_title",
//                     "keys": [ { "t": 0, "alpha": 0, "scale": 0.4 },
//                               { "t": 0.8, "alpha": 1, "scale": 1, "ease": "backOut" } ] } ] }
//
// A key sets any of x, y, scale (both axes), scaleX, scaleY, rotation (degrees) and alpha; a property
// a key leaves out keeps its course from the keys around it. "ease" shapes the way into that key
// (linear when absent). Comments are allowed.
struct ClipDocument {
    struct Key {
        double t = 0;
        std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
        platform::EaseFn ease = platform::ease::linear;
    };
    struct Child {
        std::string name;
        std::string image;     // atlas key of its picture, drawn centred on the child's origin
        std::vector<Key> keys; // in time order
    };

    double length = 0;
    double loopFrom = 0;
    std::vector<Child> children;

    // Throws std::runtime_error naming the fault when the text is not a clip.
    static ClipDocument parse(const std::string& text);
    static std::optional<ClipDocument> load(const std::string& path);
};

} // namespace zarn::ui
