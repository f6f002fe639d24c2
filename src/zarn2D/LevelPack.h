#pragma once

#include "platform/BitmapData.h"
#include "zarn2D/WorldRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// A game's built-in content, addressed by member name: the worlds with their level lists, one level
// document per level name, one image per tileset ("<tileset>_32") and per background, and the music
// tracks. Looking up a name the pack does not hold gives nothing, never an error.
class LevelPack {
public:
    virtual ~LevelPack() = default;

    // The pack's qualified class name ("puffet.levelpacks.QuendleFinal"); its last part, lower-cased
    // (ZarnCore::refToString), keys the pack's progress in the save store.
    virtual std::string className() const = 0;
    // The worlds of play, decided afresh at each call (a demo build plays fewer).
    virtual const std::vector<WorldRecord>& worlds() const = 0;
    // The text of a level document (a Tiled map, or a level-object document), read afresh.
    virtual std::optional<std::string> document(std::string_view memberName) const = 0;
    // An image member (tileset image or background); nullptr when there is none. Decoded afresh, or
    // shared where the pack says so: nobody changes its pixels, and disposing it is the last use.
    // Tileset images may be asked for from several worker threads at once.
    virtual std::shared_ptr<platform::BitmapData> image(std::string_view memberName) const = 0;
    // Readies an image member off the frame for a later image() call, where the pack can; a pack that
    // decodes on the spot needs nothing ahead.
    virtual void prepareImage(std::string_view /*memberName*/) const {}
    // The sound file of a music member.
    virtual std::optional<std::string> musicFile(std::string_view memberName) const = 0;
};

} // namespace zarn
