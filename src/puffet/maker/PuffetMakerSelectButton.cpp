/*
 * Builds a list row whose three text columns are placed at construction but added separately, so
 * that the background can be drawn beneath them first.
 */
#include "puffet/maker/PuffetMakerSelectButton.h"

namespace puffet::maker {

namespace {

constexpr int ROW_WIDTH = 384, ROW_HEIGHT = 32;
constexpr double TEXT_Y = 4;

} // namespace

PuffetMakerSelectButton::PuffetMakerSelectButton() : PuffetMenuButton("", 0, 0, true, ROW_WIDTH, ROW_HEIGHT) {
    // Each entry is left edge and width: 0 to 64, 64 to 256 and 256 to 384, which fills ROW_WIDTH
    // exactly.
    const std::pair<PuffetTextField20*, std::pair<double, double>> columns[] = {
        {tf_rank.get(), {0, 64}}, {tf_name.get(), {64, 192}}, {tf_user.get(), {256, 128}}};
    for (const auto& [field, column] : columns) {
        field->x = column.first;
        field->y = TEXT_Y;
        field->setWidth(column.second);
        field->mouseEnabled = false;
    }
}

void PuffetMakerSelectButton::addTexts() {
    for (const auto& field : {tf_rank, tf_name, tf_user})
        addChild(field);
}

} // namespace puffet::maker
