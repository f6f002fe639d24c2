#pragma once

#include <optional>
#include <string>

namespace platform {

// The desktop's own file choosers (zenity's, run as a separate program with its arguments as they are,
// never through a shell). Each call waits until the user has chosen or cancelled.
class FileDialog {
public:
    // A type filter as the user sees it, and its patterns separated by ";" ("*.jpg;*.png").
    struct Filter {
        std::string description;
        std::string patterns;
    };

    // The path of a file to open, or nullopt when the user cancelled or no chooser could be shown.
    static std::optional<std::string> open(const Filter& filter);
    // The path to save to, starting from the suggested file name; nullopt as above.
    static std::optional<std::string> save(const std::string& suggestedName);
};

} // namespace platform
