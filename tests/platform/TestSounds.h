#pragma once

// Tiny sounds made on the spot, so no audio binaries live in the repository.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsounds {

// A WAV file (32-bit float, or 16-bit PCM when `pcm16`) of interleaved samples.
inline std::vector<uint8_t> wav(const std::vector<float>& samples, int channels, int rate,
                                bool pcm16 = false) {
    const uint16_t bits = pcm16 ? 16 : 32;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * bits / 8);
    std::vector<uint8_t> out(44 + dataBytes);
    size_t at = 0;
    auto put = [&out, &at](const void* data, size_t size) {
        std::memcpy(out.data() + at, data, size);
        at += size;
    };
    auto u32 = [&put](uint32_t v) { put(&v, 4); };
    auto u16 = [&put](uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    u32(36 + dataBytes);
    put("WAVEfmt ", 8);
    u32(16);
    u16(pcm16 ? 1 : 3); // PCM or IEEE float
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(bits);
    put("data", 4);
    u32(dataBytes);
    for (float sample : samples) {
        if (pcm16) {
            u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample * 32768.0f))));
        } else {
            put(&sample, 4);
        }
    }
    return out;
}

// Mono frames whose value tells their index: frame i holds i / 65536 (exact in float).
inline std::vector<float> ramp(int frames, int from = 0) {
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(from + i) / 65536.0f;
    return samples;
}

inline std::vector<float> constant(int frames, float value) {
    return std::vector<float>(frames, value);
}

inline std::vector<float> sine(int frames, int rate, double hz, float amplitude) {
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
    return samples;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A fresh, empty folder for one test's files.
inline std::filesystem::path tempFolder(const std::string& name) {
    auto folder =
        std::filesystem::temp_directory_path() / ("quendle-sound-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace testsounds
