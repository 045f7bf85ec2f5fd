/*
 * Turns interleaved float samples into a complete Ogg Vorbis stream in memory. Encode sets up
 * libvorbis and libogg, writes the header packets, then feeds the sound in chunks, with Drain
 * moving finished packets into pages and Append copying the pages out. A failure gives an empty
 * vector, plus a message if the caller passed a place for it. When GLOWWOOD_NO_VORBISENC is
 * defined, Encode does nothing but report such a failure.
 */
#include "sfxgen/OggEncoder.h"

#include <algorithm>

#ifdef GLOWWOOD_NO_VORBISENC
namespace glowwood {
std::vector<std::uint8_t> OggEncoder::Encode(std::span<const float>, int, int, int,
                                             std::string* error) {
    if (error)
        *error = "this build has no Vorbis encoder (the machine's own generator makes the files)";
    return {};
}
}  // namespace glowwood
#else
#include <vorbis/vorbisenc.h>

namespace glowwood {

namespace {

// The page merely points into memory owned by the stream, so its bytes are copied before the next
// libogg call can reuse them.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Every block the encoder has ready, as pages.
void Drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
           std::vector<std::uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is requested here because the bitrate manager takes the block and hands out
        // its packets in the loop below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
            // Pages come out only once enough packets have gathered. The rest waits in the stream,
            // so Encode has to flush at the end.
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> OggEncoder::Encode(std::span<const float> samples, int channels,
                                             int sampleRate, int serial, std::string* error) {
    std::vector<std::uint8_t> out;
    if (channels != 1 && channels != 2) {
        if (error) *error = "cannot encode " + std::to_string(channels) + " channels";
        return out;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    // On failure just the info struct has been set up, so it is the only thing to clear before
    // returning.
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, kQuality) != 0) {
        vorbis_info_clear(&info);
        if (error)
            *error = "the Vorbis encoder takes no " + std::to_string(channels) +
                     "-channel sound at " + std::to_string(sampleRate) + " Hz";
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "glowwood-sfxgen");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, commentHeader, codebooks;
    // Vorbis requires these three packets first and in this order, as a decoder can't read audio
    // without the codebooks.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // The audio starts on a page of its own.
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Whole frames only: five stereo samples count as two frames and the odd one is dropped.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    constexpr size_t kChunk = 1024;
    for (size_t at = 0; at < frames; at += kChunk) {
        const size_t n = std::min(kChunk, frames - at);
        // The library wants one array per channel, so the loop separates the interleaved input. In
        // stereo, the right sample of frame 1024 is read from index 2049.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = std::clamp(samples[(at + i) * channels + c], -1.0f, 1.0f);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        Drain(dsp, block, stream, out);
    }
    // A count of zero makes the encoder release the samples it still holds back, so one more Drain
    // and a flush of the last, partly filled page must follow.
    vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    Drain(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Torn down in reverse order of setup, because the block refers to the DSP state and that
    // refers to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace glowwood
#endif
