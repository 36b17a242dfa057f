/*
 * Walks the chunks of a WAVE file in memory and takes the sound's format and data size from them.
 * readFile() loads the whole file and passes it to parse(), which fills out as it goes, so out may
 * be partly changed even when the result is false.
 */
#include "engine/WavInfo.h"

#include <cstring>

#include "engine/FileUtils.h"

namespace engine {

static uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
static uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

double WavInfo::durationSeconds() const {
    // 16-bit stereo at 44100 Hz makes 176400 bytes a second, so 352800 bytes last 2 seconds.
    // Starting from a double keeps the product from overflowing an integer.
    const double bytesPerSecond = double(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? dataBytes / bytesPerSecond : 0.0;
}

bool WavInfo::parse(const std::vector<uint8_t>& b, WavInfo& out) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    bool haveFmt = false, haveData = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        const uint32_t len = le32(chunk + 4);
        const size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && len >= 16 && body + 16 <= b.size()) {
            out.format = le16(b.data() + body);
            out.channels = le16(b.data() + body + 2);
            out.sampleRate = le32(b.data() + body + 4);
            out.bitsPerSample = le16(b.data() + body + 14);
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A truncated file holds fewer bytes than its header claims: count what is there.
            const size_t avail = b.size() - body;
            out.dataBytes = uint32_t(len < avail ? len : avail);
            haveData = true;
        }
        if (haveFmt && haveData) break;
        // Chunks are padded to an even size, which len does not include: a body of 5 bytes takes
        // up 6.
        pos = body + len + (len & 1u);
        if (pos < body) break;  // overflow
    }
    // The format tag is handed on without a test.
    const uint16_t bits = out.bitsPerSample;
    return haveFmt && haveData && out.channels > 0 && out.channels <= kMaxChannels && out.sampleRate > 0 &&
           out.sampleRate <= kMaxSampleRate && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

bool WavInfo::readFile(const std::string& path, WavInfo& out) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().getDataFromFile(path, bytes)) return false;
    return parse(bytes, out);
}

}  // namespace engine
