#pragma once

#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <functional>
#include <memory>
#include <string>

namespace zarn::mapwriter {

// A push button of the map tool's panel: a bordered box with a centred label; a click runs `onClick`.
class ToolButton : public platform::Sprite {
public:
    static constexpr double HEIGHT = 28;

    ToolButton(const std::string& label, double width, std::function<void()> onClick);
    // Call once the button is owned by a shared_ptr.
    void init();

    // Shown as the pressed tab or the chosen row: a darker face.
    void setSelected(bool selected);

    std::shared_ptr<platform::TextField> labelField = std::make_shared<platform::TextField>();
    std::function<void()> onClick;

private:
    void _draw(uint32_t face);

    double _width;
    bool _selected = false;
};

} // namespace zarn::mapwriter
