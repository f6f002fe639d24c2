#pragma once

#include <memory>

namespace platform {

class DisplayObject;
class TextField;

// The one node that has the keyboard focus (the stage, an editable text field, or none).
// The runtime sends typed text and editing keys to textField() when that is an editable field.
// Held weakly: a node that goes away loses the focus.
class KeyboardFocus {
public:
    static void set(const std::shared_ptr<DisplayObject>& node);
    static void clear() { set(nullptr); }
    static std::shared_ptr<DisplayObject> get();
    // The focused node when it is a text field, else nullptr.
    static std::shared_ptr<TextField> textField();
    static bool has(const DisplayObject& node);

private:
    static std::weak_ptr<DisplayObject>& _focus();
};

} // namespace platform
