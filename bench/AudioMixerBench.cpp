// The audio thread's work per device buffer: two music tracks decoded while they play (a cross-fade)
// and a handful of effects.

#include "platform/AudioMixer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The extension in name picks the format sox writes, and the process id keeps runs side by side
// from sharing a file. Returns null when sox is missing or fails, so callers must check before
// playing.
std::shared_ptr<platform::Sound> synthesise(const std::string& name, const char* synth) {
    const auto path =
        std::filesystem::temp_directory_path() / ("quendle-bench-" + std::to_string(::getpid()) + "-" + name);
    const std::string command =
        "sox -q -n -r 44100 -c 2 '" + path.string() + "' synth " + synth + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return nullptr;
    auto sound = platform::Sound::loadFile(path.string());
    std::filesystem::remove(path);
    return sound;
}

// The benchmark argument is the number of effects mixed over the two music tracks. Synthesis and
// decoder setup stay outside the timed loop.
void mixBuffer(benchmark::State& state) {
    const int effects = static_cast<int>(state.range(0));
    auto music = synthesise("music.ogg", "30 sine 220 sine 330");
    auto effect = synthesise("effect.ogg", "2 pinknoise fade 0 2 1.5");
    if (!music || !effect) {
        state.SkipWithError("sox cannot write Ogg Vorbis here");
        return;
    }
    platform::AudioMixer mixer(44100);
    mixer.play(music, platform::ChannelGroup::Music, 0, 9999, 1.0);
    mixer.play(music, platform::ChannelGroup::Music, 12345, 9999, 0.5);
    for (int i = 0; i < effects; ++i)
        mixer.play(effect, platform::ChannelGroup::Effect, 0, 9999, 0.8);

    constexpr int FRAMES = 1024;
    // Two floats per frame, one for each channel: 2048 for 1024 frames.
    std::vector<float> out(2 * FRAMES);
    for (auto _ : state) {
        mixer.mix(out.data(), FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
    // The playing time of one buffer, 1024 * 1000 / 44100 = about 23.2 ms, which a mix must stay
    // well below to keep up.
    state.counters["buffer_ms"] = FRAMES * 1000.0 / 44100;
}

} // namespace

// Zero effects gives the cost of the music alone, to subtract from the other two.
BENCHMARK(mixBuffer)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
