/*
 * Turns a folder of recordings into the pick list and opens a show from it. load parses the .txt
 * files in sorted path order and keeps those whose level the pack holds. doRandomPlayback tries to
 * fill an empty list first, then draws an entry and passes its three texts to the host.
 */
#include "puffet/base/PuffetPlaybackLibrary.h"

#include "platform/Random.h"
#include "platform/WholeFile.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "puffet/base/PlaybackHost.h"
#include "zarn2D/LevelPack.h"

#include <algorithm>
#include <iostream>

namespace puffet {

namespace {

bool packHolds(const zarn::LevelPack& pack, const std::string& level) {
    for (const zarn::WorldRecord& world : pack.worlds())
        if (std::find(world.levels.begin(), world.levels.end(), level) != world.levels.end()) return true;
    return false;
}

} // namespace

void PuffetPlaybackLibrary::load(const std::filesystem::path& folder, const zarn::LevelPack& pack) {
    playbacks.clear();
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        // An unreadable file becomes empty text, which parse refuses for want of a name.
        auto recording = PuffetPlaybackRecording::parse(platform::WholeFile::read(path).value_or(""));
        if (!recording) {
            std::cerr << "playback: " << path.string() << " is not a recording; left out\n";
            continue;
        }
        if (packHolds(pack, recording->name)) playbacks.push_back(std::move(*recording));
    }
}

const PuffetPlaybackRecording* PuffetPlaybackLibrary::getRandomPlayback() {
    if (playbacks.empty()) return nullptr;
    // Five entries and a draw of 0.5 give index 2; the min below keeps the index inside the list.
    const auto index = size_t(platform::Random::cosmetic().next() * double(playbacks.size()));
    return &playbacks[std::min(index, playbacks.size() - 1)];
}

void PuffetPlaybackLibrary::doRandomPlayback(PlaybackHost& host) {
    if (playbacks.empty() && !Config::games.empty() && Config::games.front())
        load(Assets::dataFolder / "playback", *Config::games.front());
    if (const PuffetPlaybackRecording* recording = getRandomPlayback())
        host.showPlayback(recording->name, recording->moves, recording->times);
}

} // namespace puffet
