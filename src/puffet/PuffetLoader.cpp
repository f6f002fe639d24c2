/*
 * Carries a level file from the player's choice to the running game: browse_map gets a path,
 * selected_map reads it, complete_map chooses the format by extension and _play hands the text to
 * the core. If no file is chosen, the chain simply ends there.
 */
#include "puffet/PuffetLoader.h"

#include "platform/WholeFile.h"
#include "puffet/PuffetCore.h"

#include <pugixml.hpp>

namespace puffet {

void PuffetLoader::browse_map() {
    if (const auto file = platform::FileDialog::open(map_filter)) selected_map(*file);
}

void PuffetLoader::selected_map(const std::filesystem::path& file) {
    if (const auto contents = platform::WholeFile::read(file))
        complete_map(file.filename().string(), *contents);
}

void PuffetLoader::complete_map(const std::string& fileName, const std::string& contents) {
    const std::string extension = std::filesystem::path(fileName).extension().string();
    // The comparison includes the dot and is case-sensitive: "a.tmx" plays, "a.TMX" is ignored.
    if (extension == ".tmx") complete_tmx(fileName, contents);
    if (extension == ".z2d") complete_z2d(fileName, contents);
}

void PuffetLoader::complete_tmx(const std::string& fileName, const std::string& contents) {
    _play(fileName, contents, "tmx");
}

void PuffetLoader::complete_z2d(const std::string& fileName, const std::string& contents) {
    _play(fileName, contents, "z2d");
}

void PuffetLoader::_play(const std::string& fileName, const std::string& contents, const char* format) {
    pugi::xml_document document;
    // The parse only tests that the text is well-formed; the parsed document is dropped and the
    // core gets the original contents.
    if (!document.load_buffer(contents.data(), contents.size())) return;
    _core.showLevelFromXML(contents, fileName, format);
}

} // namespace puffet
