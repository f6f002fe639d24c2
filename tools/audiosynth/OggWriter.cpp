/*
 * Encodes sample channels to an Ogg Vorbis file. Samples go to the analysis state in chunks, come
 * out as blocks, become packets through the bitrate manager and are gathered into pages, which
 * writePages() writes to disk. The three header packets must go first, and an empty chunk at the
 * end makes the encoder release what it still holds.
 */
#include "OggWriter.h"

#include "Random.h"
#include "StereoBuffer.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace audiosynth {
namespace {

// Frames handed to the encoder per pass, which keeps its buffer small however long the sound is.
constexpr size_t BLOCK = 4096;

struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;

    Encoder() { vorbis_info_init(&info), vorbis_comment_init(&comment); }
    ~Encoder() {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// Without flush, pages are written only once libogg has gathered enough data to fill them; with
// flush, whatever is waiting goes out as well.
void writePages(ogg_stream_state& stream, FILE* file, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (fwrite(page.header, 1, page.header_len, file) != size_t(page.header_len) ||
            fwrite(page.body, 1, page.body_len, file) != size_t(page.body_len))
            throw std::runtime_error("write failed");
    }
}

} // namespace

void writeOgg(const std::string& path, const std::vector<const std::vector<float>*>& channels,
              float quality) {
    int count = int(channels.size());
    auto enc = std::make_unique<Encoder>();
    if (vorbis_encode_init_vbr(&enc->info, count, SAMPLE_RATE, quality) != 0)
        throw std::runtime_error("vorbis encoder refused the settings for " + path);
    vorbis_comment_add_tag(&enc->comment, "ENCODER", "audiosynth");
    vorbis_analysis_init(&enc->dsp, &enc->info);
    vorbis_block_init(&enc->dsp, &enc->block);
    // The serial only tells streams apart inside one file; a fixed one keeps builds reproducible.
    ogg_stream_init(
        &enc->stream,
        int(Random(std::filesystem::path(path).filename().string().size()).nextU64() & 0x7FFFFFFF));

    // The file is closed on every way out, including the exceptions thrown further down.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path);

    ogg_packet header, commentPacket, codes;
    vorbis_analysis_headerout(&enc->dsp, &enc->comment, &header, &commentPacket, &codes);
    ogg_stream_packetin(&enc->stream, &header);
    ogg_stream_packetin(&enc->stream, &commentPacket);
    ogg_stream_packetin(&enc->stream, &codes);
    // Flushed so that the first audio packet starts on a fresh page, as the Vorbis mapping for Ogg
    // requires.
    writePages(enc->stream, file.get(), true);

    // The first channel sets the length for all, so there must be at least one channel and none
    // may be shorter.
    size_t frames = channels.front()->size();
    // Runs one pass beyond the data: 10000 frames go in as 4096, 4096, 1808 and then 0, which ends
    // the loop after the last blocks are drained.
    for (size_t at = 0;; at += BLOCK) {
        size_t n = at < frames ? std::min(BLOCK, frames - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&enc->dsp, int(n));
            for (int c = 0; c < count; ++c)
                for (size_t i = 0; i < n; ++i)
                    buffer[c][i] = (*channels[c])[at + i];
        }
        vorbis_analysis_wrote(&enc->dsp, int(n)); // 0 marks the end of the stream
        // One chunk may complete several blocks or none, so this drains all that are ready before
        // more samples go in.
        while (vorbis_analysis_blockout(&enc->dsp, &enc->block) == 1) {
            // No packet is taken here, because the bitrate manager hands them out below.
            vorbis_analysis(&enc->block, nullptr);
            vorbis_bitrate_addblock(&enc->block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&enc->dsp, &packet)) {
                ogg_stream_packetin(&enc->stream, &packet);
                writePages(enc->stream, file.get(), false);
            }
        }
        if (n == 0) break;
    }
    writePages(enc->stream, file.get(), true);
    // Brings out errors in data still buffered by stdio, since the result of the automatic close
    // is not looked at.
    if (std::fflush(file.get()) != 0) throw std::runtime_error("write failed: " + path);
}

} // namespace audiosynth
