#pragma once

#include "puffet/maker/LevelBrowserPanel.h"

#include <optional>
#include <string>

namespace puffet::maker {

// The editor's load panel: the level files of the storage folder, ten to a page, with a preview of
// the chosen one; "load" puts it on the editor's grid.
class PuffetMakerLocalBrowser : public LevelBrowserPanel {
public:
    PuffetMakerLocalBrowser();

    // The file the detail shows: its level name and map text.
    struct CurrentFile {
        std::string levelName, text;
    };
    std::optional<CurrentFile> currentFile;

    void listLevels() override;
    // Reads the file and shows it; nothing changes for a file that cannot be read as a level map.
    void viewLevel(const std::string& fileName);

protected:
    void _openRow(const Row& row) override;
    void _play() override;
    void _back() override;
};

} // namespace puffet::maker
