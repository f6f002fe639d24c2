/*
 * Opens an in-memory Ogg Vorbis stream with stb_vorbis and hands out interleaved float frames on
 * demand. open() is the only way to make a source; the constructor then caches the stream's
 * format. read() and seek() move the same decoder position, so a read continues from where the
 * last of either left it.
 */
#include "platform/VorbisSource.h"

#include <climits>

// The decoder is a single-file C library; this is the one place it is compiled.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace platform {

std::unique_ptr<VorbisSource> VorbisSource::open(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    // The decoder takes the length as an int, so a larger size would not survive the cast.
    if (!bytes || bytes->empty() || bytes->size() > INT_MAX) return nullptr;
    int error = 0;
    stb_vorbis* decoder =
        stb_vorbis_open_memory(bytes->data(), static_cast<int>(bytes->size()), &error, nullptr);
    if (!decoder) return nullptr;
    return std::unique_ptr<VorbisSource>(new VorbisSource(std::move(bytes), decoder));
}

VorbisSource::VorbisSource(std::shared_ptr<const std::vector<uint8_t>> bytes, stb_vorbis* decoder)
    : _bytes(std::move(bytes)), _decoder(decoder) {
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    _channels = info.channels;
    _sampleRate = static_cast<int>(info.sample_rate);
    _frameCount = stb_vorbis_stream_length_in_samples(decoder);
}

VorbisSource::~VorbisSource() {
    // Runs before the members are destroyed, so the bytes outlive the decoder.
    stb_vorbis_close(_decoder);
}

int VorbisSource::read(float* out, int frames) {
    int total = 0;
    while (total < frames) {
        // Room is given in floats but the result counts frames: with 2 channels, 100 frames wanted
        // and 60 got, the next call writes at out + 120 with room for 80.
        const int got = stb_vorbis_get_samples_float_interleaved(_decoder, _channels, out + total * _channels,
                                                                 (frames - total) * _channels);
        if (got <= 0) break;
        total += got;
    }
    return total;
}

bool VorbisSource::seek(int64_t frame) {
    if (frame < 0 || frame > _frameCount) return false;
    if (frame == 0) return stb_vorbis_seek_start(_decoder) != 0;
    return stb_vorbis_seek(_decoder, static_cast<unsigned int>(frame)) != 0;
}

} // namespace platform
