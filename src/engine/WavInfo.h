#pragma once
// Reads the header of a RIFF/WAVE file: format, channels, rate and duration.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WavInfo {
    uint16_t format = 0;  // 1 = PCM
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    uint32_t dataBytes = 0;
    double durationSeconds() const;
    // Beyond these a header is not taken for sound: such a file would last next to nothing
    // (a looping channel would end its loop millions of times a frame).
    static constexpr uint16_t kMaxChannels = 8;
    static constexpr uint32_t kMaxSampleRate = 384000;
    // False when the bytes are not a WAVE file with "fmt " and "data" chunks, or its header
    // holds no channels, more than kMaxChannels, a rate of 0 or above kMaxSampleRate, or a
    // sample size other than 8, 16, 24 or 32 bits.
    static bool parse(const std::vector<uint8_t>& bytes, WavInfo& out);
    static bool readFile(const std::string& path, WavInfo& out);
};

}  // namespace engine
