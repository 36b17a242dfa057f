/*
 * Converts the bytes of a WAVE file into interleaved 16-bit stereo at kRate. fromWav() walks the
 * chunks for the format and the samples, rejects what it cannot handle, then either copies the
 * samples or converts them frame by frame. load() only fetches the bytes and hands them on, so
 * both report failure as null.
 */
#include "engine/PcmClip.h"

#include <cmath>
#include <cstring>

#include "engine/FileUtils.h"

namespace engine {

namespace {

// Built from single bytes, so neither the alignment of p nor the byte order of the processor
// matters.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A file longer than this (in frames at the mixer's rate) is refused: ten minutes of stereo.
constexpr size_t kMaxFrames = size_t(PcmClip::kRate) * 600;

}  // namespace

std::shared_ptr<const PcmClip> PcmClip::fromWav(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return nullptr;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size() && !(format && data)) {
        const uint8_t* chunk = b.data() + pos;
        const uint32_t len = le32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition guarantees an eight-byte chunk header, so this cannot go below zero.
        const size_t avail = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && len >= 16 && avail >= 16) {
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            bits = le16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataBytes = len < avail ? len : avail;  // a truncated file plays what it holds
        }
        // Chunks are padded to an even length: a len of 5 advances by 6.
        const size_t next = body + size_t(len) + (len & 1u);
        // Catches a position that wrapped around where size_t is 32 bits wide.
        if (next <= pos) break;
        pos = next;
    }
    // These limits also keep the divisors below from being zero.
    if (format != 1 || !data || channels < 1 || channels > 8 || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000)
        return nullptr;
    const size_t frameBytes = size_t(channels) * (bits / 8);
    const size_t inFrames = dataBytes / frameBytes;
    // One second at 22050 Hz, 22050 frames, becomes 44100.
    const size_t outFrames = size_t(std::llround(double(inFrames) * kRate / rate));
    if (outFrames > kMaxFrames) return nullptr;
    auto sample = [&](size_t frame, int ch) -> int {
        const uint8_t* p = data + frame * frameBytes + size_t(ch) * (bits / 8);
        // 8-bit samples are unsigned around 128: 0 becomes -32768 and 255 becomes 32512.
        return bits == 8 ? (int(p[0]) - 128) << 8 : int(int16_t(le16(p)));
    };
    auto clip = std::make_shared<PcmClip>();
    clip->samples_.resize(outFrames * 2);
    // Mono reads channel 0 twice; beyond two channels, only the first two are heard.
    const int right = channels > 1 ? 1 : 0;
    if (rate == uint32_t(kRate) && bits == 16 && channels <= 2) {
        // The shipped format: little-endian samples copied as they are (mono to both sides).
        int16_t* out = clip->samples_.data();
        for (size_t i = 0; i < outFrames; ++i) {
            const uint8_t* p = data + i * frameBytes;
            out[2 * i] = int16_t(le16(p));
            out[2 * i + 1] = int16_t(le16(p + 2 * right));
        }
        return clip;
    }
    for (size_t i = 0; i < outFrames; ++i) {
        int l, r;
        if (rate == uint32_t(kRate)) {
            l = sample(i, 0);
            r = sample(i, right);
        } else {
            // Linear interpolation between the two nearest input frames.
            const double at = double(i) * rate / kRate;
            const size_t k = size_t(at);
            // The last frame has no successor and is blended with itself.
            const size_t k1 = k + 1 < inFrames ? k + 1 : k;
            const double f = at - double(k);
            // A blend of two samples lies between them, so it fits 16 bits.
            l = int(std::lround(sample(k, 0) * (1 - f) + sample(k1, 0) * f));
            r = int(std::lround(sample(k, right) * (1 - f) + sample(k1, right) * f));
        }
        clip->samples_[2 * i] = int16_t(l);
        clip->samples_[2 * i + 1] = int16_t(r);
    }
    return clip;
}

std::shared_ptr<const PcmClip> PcmClip::load(const std::string& file) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().getDataFromFile(file, bytes)) return nullptr;
    return fromWav(bytes);
}

}  // namespace engine
