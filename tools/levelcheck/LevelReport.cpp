/*
 * Loads level maps, formats search results as table rows, and replays or draws a level through a
 * session of its own. read and ablated both end in levelFromText, so a rewritten map gets its size
 * and object count afresh while keeping its path, name and index. recordSolution and renderPreview
 * each build a new LevelSession from the level's text and must start it before they use it.
 */
#include "levelcheck/LevelReport.h"

#include "levelcheck/PlaybackRecording.h"
#include "platform/Renderer.h"
#include "puffet/Assets.h"
#include "zarn2D/TmxProfile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace levelcheck {

namespace {

std::optional<LevelFile> levelFromText(const std::string& path, std::string text, std::string* error) {
    LevelFile level;
    level.path = path;
    level.name = std::filesystem::path(path).stem().string();
    level.text = std::move(text);
    std::smatch match;
    // "world1_level03" gives index 2, as levels are numbered from 1 in names and from 0 here. The
    // lower bound keeps "level00" at 0.
    if (std::regex_match(level.name, match, std::regex(R"(world\d+_level(\d+))")))
        level.index = std::max(0, std::stoi(match[1]) - 1);
    // A map that does not parse becomes nullopt here, with the exception's text passed on if the
    // caller gave a place for it.
    try {
        const zarn::TmxProfile map = zarn::TmxProfile::parse(level.text);
        level.width = map.width;
        level.height = map.height;
        for (const auto& group : map.objectGroups)
            level.objects += int(group.objects.size());
    } catch (const std::exception& problem) {
        if (error) *error = problem.what();
        return std::nullopt;
    }
    return level;
}

} // namespace

std::optional<LevelFile> LevelFile::read(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read the file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return levelFromText(path, text.str(), error);
}

LevelFile LevelFile::ablated(const std::vector<Ablation>& ablations) const {
    // The map read once already, so its rewritten form reads too.
    return levelFromText(path, Ablation::applyToMap(text, ablations), nullptr).value();
}

// The image folder is left alone, and a session without one drops the map's tile layers;
// renderPreview sets it for that reason.
LevelSession::Options LevelFile::sessionOptions() const {
    LevelSession::Options options;
    options.levelName = name;
    options.levelIndex = index;
    return options;
}

std::string reportHeader() {
    return "level            size   objects  solvable  shortest  states  dead-ends  deaths  time(s)";
}

std::string reportRow(const LevelFile& level, const SearchResult& result) {
    char row[256];
    const std::string size = std::to_string(level.width) + "x" + std::to_string(level.height);
    // A "+" marks the count of an incomplete search as a lower bound. Dead ends are counted only
    // by a complete one, hence the "?" below.
    const std::string states = std::to_string(result.statesExplored) + (result.complete ? "" : "+");
    const std::string deadEnds = result.complete ? std::to_string(result.deadEnds) : "?";
    // No win within a bound proves nothing: "NO" only when every state was seen.
    const char* solvable = result.solvable ? "yes" : result.complete ? "NO" : "limit";
    // The temporary strings behind c_str() last until the call ends, so they can be passed
    // directly. The failure text is added afterwards and is not cut by the buffer's size.
    std::snprintf(row, sizeof row, "%-16s %-6s %7d  %-8s  %8s  %6s  %9s  %6zu  %7.1f", level.name.c_str(),
                  size.c_str(), level.objects, solvable,
                  result.solvable ? std::to_string(result.keys.size()).c_str() : "-", states.c_str(),
                  deadEnds.c_str(), result.deaths, result.seconds);
    std::string text = row;
    if (!result.failure.empty()) text += "  (" + result.failure + ")";
    return text;
}

std::optional<puffet::PuffetPlaybackRecording> recordSolution(const LevelFile& level,
                                                              const std::vector<int>& keys) {
    LevelSession session(level.text, level.sessionOptions());
    // The level has to play in and settle before the first key, as it does in the search that
    // found the keys.
    if (session.start() != Outcome::Settled) return std::nullopt;
    for (size_t i = 0; i < keys.size(); ++i) {
        const Outcome outcome = session.press(keys[i]);
        const bool last = i + 1 == keys.size();
        // The win must come on the last key: an earlier win, a death or a time-out gives no
        // recording, and neither does an empty key list.
        if (outcome == Outcome::Won && last) return recordingFromLog(level.name);
        if (outcome != Outcome::Settled) return std::nullopt;
    }
    return std::nullopt;
}

bool renderPreview(const LevelFile& level, const std::string& pngPath) {
    constexpr uint32_t SKY = 0xFFA6CFE0; // the forest world's tint
    puffet::Assets::init();
    // The sheet is decoded before the session is built and released straight after, so it is held
    // only during the build.
    puffet::Assets::decodeSpriteSheet();
    LevelSession::Options options = level.sessionOptions();
    options.imageFolder = (puffet::Assets::dataFolder / "tilesets").string();
    LevelSession session(level.text, options);
    puffet::Assets::releaseSpriteSheet();
    // Only a time-out stops the drawing; a level that ends in another outcome is drawn as it then
    // stands.
    if (session.start() == Outcome::TimedOut) return false;
    // The picture shows the whole map, without the camera's placement or the container's scale.
    platform::Sprite& map = *session.host.stage->display;
    if (map.parent) map.parent->removeChild(map);
    map.x = map.y = map.rotation = 0;
    map.scaleX = map.scaleY = 1;
    const auto frame =
        platform::renderToBitmap(*session.host.stage->display, level.width * 32, level.height * 32, SKY);
    return frame && frame->savePNG(pngPath);
}

} // namespace levelcheck
