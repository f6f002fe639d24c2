#pragma once

#include <string>

namespace platform {

// Tells the player why the program must stop: a message window where a display can show one, and the
// standard error stream always.
void showErrorMessage(const std::string& title, const std::string& text);

} // namespace platform
