/*
 * Turns WAV or Ogg Vorbis bytes into a Sound that holds either float samples or the encoded bytes,
 * the other pointer staying null. Both loaders hand their bytes to _decode, which picks the
 * decoder by the leading tags; a null result becomes a warning and a null return. openSource later
 * reads whichever of the two is set, and the data is const and shared, so many sources can read
 * one sound.
 */
#include "platform/Sound.h"

#include "platform/PcmBufferSource.h"
#include "platform/VorbisSource.h"

#include <SDL.h>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// Sounds up to this long are decoded once at load (effects); longer ones are decoded while they play.
constexpr int64_t DECODE_AT_LOAD_SECONDS = 10;

// The length is checked before the bytes are compared, so short input gives false: "WAVE" at 8
// needs at least 12 bytes.
bool hasTag(const std::vector<uint8_t>& bytes, size_t at, const char* tag) {
    const size_t length = std::strlen(tag);
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, tag, length) == 0;
}

} // namespace

Sound::Sound(int channels, int sampleRate, int64_t frameCount,
             std::shared_ptr<const std::vector<float>> samples,
             std::shared_ptr<const std::vector<uint8_t>> encoded)
    : _channels(channels), _sampleRate(sampleRate), _frameCount(frameCount), _samples(std::move(samples)),
      _encoded(std::move(encoded)) {}

std::shared_ptr<Sound> Sound::loadFile(const std::string& path) {
    // SDL's file access also reaches the assets packed into a phone app.
    std::shared_ptr<Sound> sound;
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
        const Sint64 size = SDL_RWsize(file);
        // An empty file, a negative size (SDL's error) or one above INT_MAX leaves the buffer
        // empty, which skips the read and ends in the warning.
        std::vector<uint8_t> bytes(size > 0 && size <= INT_MAX ? static_cast<size_t>(size) : 0);
        if (!bytes.empty() && SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size())
            sound = _decode(std::move(bytes));
        SDL_RWclose(file);
    }
    if (!sound) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "sound not loaded: %s", path.c_str());
    return sound;
}

std::shared_ptr<Sound> Sound::loadMemory(std::vector<uint8_t> bytes) {
    auto sound = _decode(std::move(bytes));
    if (!sound)
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "sound not loaded: not a readable WAV or Ogg Vorbis");
    return sound;
}

std::shared_ptr<Sound> Sound::_decode(std::vector<uint8_t> bytes) {
    // RIFF also wraps other formats, so the second tag must match too.
    if (hasTag(bytes, 0, "RIFF") && hasTag(bytes, 8, "WAVE")) return _decodeWav(bytes);
    if (hasTag(bytes, 0, "OggS")) return _decodeVorbis(std::move(bytes));
    return nullptr;
}

std::shared_ptr<Sound> Sound::_decodeWav(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > INT_MAX) return nullptr;
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the reader itself, also when loading fails.
    if (!file || !SDL_LoadWAV_RW(file, 1, &spec, &data, &length)) return nullptr;

    SDL_AudioCVT convert;
    // Channels and rate are equal on both sides, so only the sample format changes. The result is
    // 0 when the data is float already, and negative when SDL cannot convert it.
    const int needed = SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                         spec.channels, spec.freq);
    if (needed < 0 || spec.channels == 0 || spec.freq <= 0) {
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest stage, len_mult times the
    // input, rounded up to whole floats.
    const size_t workBytes = static_cast<size_t>(length) * (needed ? convert.len_mult : 1);
    auto samples = std::make_shared<std::vector<float>>((workBytes + sizeof(float) - 1) / sizeof(float));
    std::memcpy(samples->data(), data, length);
    SDL_FreeWAV(data);
    size_t convertedBytes = length;
    if (needed) {
        convert.buf = reinterpret_cast<Uint8*>(samples->data());
        convert.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&convert) < 0) return nullptr;
        convertedBytes = static_cast<size_t>(convert.len_cvt);
    }
    // Counts whole frames only: 2000 bytes of stereo float are 500 samples, or 250 frames. The
    // resize then cuts off spare work space and a broken last frame.
    const int64_t frames = static_cast<int64_t>(convertedBytes / sizeof(float) / spec.channels);
    samples->resize(static_cast<size_t>(frames) * spec.channels);
    return std::shared_ptr<Sound>(new Sound(spec.channels, spec.freq, frames, std::move(samples), nullptr));
}

std::shared_ptr<Sound> Sound::_decodeVorbis(std::vector<uint8_t> bytes) {
    auto encoded = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    auto source = VorbisSource::open(encoded);
    if (!source || source->channels() <= 0 || source->sampleRate() <= 0) return nullptr;
    const int channels = source->channels();
    const int rate = source->sampleRate();
    const int64_t frames = source->frameCount();
    // At 44100 Hz the limit is 441000 frames; a sound of exactly that length is still decoded
    // here.
    if (frames > DECODE_AT_LOAD_SECONDS * rate)
        return std::shared_ptr<Sound>(new Sound(channels, rate, frames, nullptr, std::move(encoded)));

    auto samples = std::make_shared<std::vector<float>>(static_cast<size_t>(frames) * channels);
    const int decoded = source->read(samples->data(), static_cast<int>(frames));
    // The count that read returns, not the announced one, sets both the buffer's size and the
    // sound's length.
    samples->resize(static_cast<size_t>(decoded) * channels);
    return std::shared_ptr<Sound>(new Sound(channels, rate, decoded, std::move(samples), nullptr));
}

std::unique_ptr<PcmSource> Sound::openSource() const {
    if (_samples) return std::make_unique<PcmBufferSource>(_samples, _channels, _sampleRate);
    return VorbisSource::open(_encoded);
}

} // namespace platform
