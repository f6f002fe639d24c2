/*
 * Keeps one shared colour table, filled through a hook that install must set before the palette's
 * buttons are given their records.
 */
#include "puffet/maker/PuffetColorData.h"

#include "ui/MenuButton.h"

namespace puffet::maker {

uint32_t PuffetColorData::getColor(const std::string& typeName) {
    const auto found = colors.find(typeName);
    return found == colors.end() ? 0 : found->second;
}

void PuffetColorData::install() {
    zarn::ui::MenuButton::recordColour = [](const std::string& typeName, uint32_t colour) {
        colors[typeName] = colour;
    };
}

} // namespace puffet::maker
