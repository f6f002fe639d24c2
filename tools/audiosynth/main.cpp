// audiosynth RECIPE OUTDIR: renders a sound-effect recipe (.sfx) or a music recipe (.song) into
// OUTDIR/<member>.ogg, one file per family member or song variant.
#include "OggWriter.h"
#include "platform/ParallelFor.h"
#include "RecipeReader.h"
#include "Song.h"
#include "SongRenderer.h"
#include "Sound.h"

#include <filesystem>
#include <iostream>

namespace {

constexpr float EFFECT_QUALITY = 0.4f;
constexpr float MUSIC_QUALITY = 0.5f;

// Parses before the parallel part starts, so a faulty recipe fails without writing a file. The
// workers share the Sound read-only, and each holds just its own member's samples.
void buildSound(const std::vector<audiosynth::RecipeLine>& lines, const std::filesystem::path& out) {
    audiosynth::Sound sound = audiosynth::parseSound(lines);
    platform::parallelFor(sound.members.size(), [&](size_t i) {
        std::vector<float> mono = audiosynth::renderMember(sound, i);
        audiosynth::writeOgg((out / (sound.members[i] + ".ogg")).string(), {&mono}, EFFECT_QUALITY);
    });
}

// All tracks are rendered before the first is written, because their shared gain depends on the
// loudest one. Track i belongs to variant i, which gives the file its name.
void buildSong(const std::vector<audiosynth::RecipeLine>& lines, const std::filesystem::path& out) {
    audiosynth::Song song = audiosynth::parseSong(lines);
    std::vector<audiosynth::StereoBuffer> tracks = audiosynth::renderSong(song);
    platform::parallelFor(tracks.size(), [&](size_t i) {
        audiosynth::writeOgg((out / (song.variants[i].name + ".ogg")).string(),
                             {&tracks[i].left, &tracks[i].right}, MUSIC_QUALITY);
    });
}

} // namespace

// Returns 2 for a wrong argument count, 1 when an exception is caught and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: audiosynth RECIPE.sfx|RECIPE.song OUTDIR\n";
        return 2;
    }
    try {
        std::filesystem::path recipe = argv[1], out = argv[2];
        std::filesystem::create_directories(out);
        auto lines = audiosynth::readRecipe(recipe.string());
        // The match is exact and case-sensitive; a recipe with any other extension is read as a
        // sound effect.
        if (recipe.extension() == ".song")
            buildSong(lines, out);
        else
            buildSound(lines, out);
    } catch (const std::exception& e) {
        std::cerr << "audiosynth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
