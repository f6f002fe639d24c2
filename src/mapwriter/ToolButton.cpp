/*
 * Paints a clickable box and repaints it as the pointer or the selection changes. The constructor
 * builds the picture, init() connects the listeners, and both they and setSelected() go through
 * _draw(), with _selected deciding which face applies. The listeners hold a plain `this`.
 */
#include "mapwriter/ToolButton.h"

#include "platform/MouseEvent.h"

namespace zarn::mapwriter {

namespace {

constexpr uint32_t FACE = 0xFAFAFA, FACE_OVER = 0xE4EEF7, FACE_SELECTED = 0xC9DBEA, EDGE = 0x8C8C8C,
                   LABEL = 0x202020;

} // namespace

ToolButton::ToolButton(const std::string& label, double width, std::function<void()> onClick)
    : onClick(std::move(onClick)), _width(width) {
    labelField->text = label;
    labelField->format.size = 14;
    labelField->format.color = LABEL;
    labelField->format.align = platform::TextAlign::Center;
    labelField->setWidth(width);
    labelField->setHeight(HEIGHT);
    // Treats the text line as 18 high: (28 - 18) / 2 puts the label 5 below the top.
    labelField->y = (HEIGHT - 18) / 2;
    labelField->mouseEnabled = false;
    buttonMode = true;
    mouseChildren = false;
    _draw(FACE);
    addChild(labelField);
}

void ToolButton::init() {
    addEventListener(platform::MouseEventType::CLICK, [this](platform::MouseEvent&) {
        // `onClick` is public and read at each click, so it may be replaced later; calling an
        // empty std::function would throw.
        if (onClick) onClick();
    });
    addEventListener(platform::MouseEventType::MOUSE_OVER, [this](platform::MouseEvent&) {
        if (!_selected) _draw(FACE_OVER);
    });
    addEventListener(platform::MouseEventType::MOUSE_OUT,
                     [this](platform::MouseEvent&) { _draw(_selected ? FACE_SELECTED : FACE); });
}

void ToolButton::setSelected(bool selected) {
    _selected = selected;
    _draw(selected ? FACE_SELECTED : FACE);
}

void ToolButton::_draw(uint32_t face) {
    graphics.clear();
    graphics.lineStyle(1, EDGE);
    graphics.beginFill(face);
    // The half-unit inset keeps the 1-wide border inside the box: at width 100 its centre line
    // runs from 0.5 to 99.5, so it covers 0 to 100.
    graphics.drawRoundRect(0.5, 0.5, _width - 1, HEIGHT - 1, 6, 6);
    graphics.endFill();
    graphics.lineStyle();
}

} // namespace zarn::mapwriter
