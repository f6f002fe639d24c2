#pragma once

#include <memory>

namespace puffet {

// Screens copy their pictures out of the main sheet while they are built, so the sheet is decoded
// and lent to the buttons for that time only.
void lendSheetToScreens();
void returnSheetFromScreens();

// Builds a screen the way the controller does: with the main sheet lent meanwhile.
template <class Screen> std::shared_ptr<Screen> buildScreen() {
    lendSheetToScreens();
    auto screen = std::make_shared<Screen>();
    returnSheetFromScreens();
    return screen;
}

} // namespace puffet
