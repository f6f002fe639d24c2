#pragma once

#include "platform/FileDialog.h"
#include "zarn2D/ZarnStage.h"

#include <memory>
#include <optional>
#include <string>

namespace zarn::mapwriter {

// What the map tool asks of the program it runs in: the file choosers, and the stages of its test runs,
// made from the program's table of stage classes.
class MapToolHost {
public:
    virtual ~MapToolHost() = default;

    // The path of a file to open, nullopt when none was chosen.
    virtual std::optional<std::string> openFile(const platform::FileDialog::Filter& filter) = 0;
    // The path to save to, from a suggested file name; nullopt when none was chosen.
    virtual std::optional<std::string> saveFile(const std::string& suggestedName) = 0;
    // A new, empty stage of the class with that qualified name; nullptr when there is no such class.
    virtual std::shared_ptr<ZarnStage> makeStage(const std::string& qualifiedName) = 0;
    // Lets a stage with its level loaded run.
    virtual void startStage(ZarnStage& stage) { stage.resume(); }
};

} // namespace zarn::mapwriter
