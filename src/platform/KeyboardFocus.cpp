/*
 * Keeps the focused node in one function-local static weak pointer, which set() replaces and the
 * queries lock anew on each call, so a destroyed node reads as no focus.
 */
#include "platform/KeyboardFocus.h"

#include "platform/TextField.h"

namespace platform {

std::weak_ptr<DisplayObject>& KeyboardFocus::_focus() {
    static std::weak_ptr<DisplayObject> focus;
    return focus;
}

void KeyboardFocus::set(const std::shared_ptr<DisplayObject>& node) {
    _focus() = node;
}

std::shared_ptr<DisplayObject> KeyboardFocus::get() {
    return _focus().lock();
}

std::shared_ptr<TextField> KeyboardFocus::textField() {
    return std::dynamic_pointer_cast<TextField>(get());
}

bool KeyboardFocus::has(const DisplayObject& node) {
    return get().get() == &node;
}

} // namespace platform
