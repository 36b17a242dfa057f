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
    // False when the bytes are not a WAVE file with "fmt " and "data" chunks.
    static bool parse(const std::vector<uint8_t>& bytes, WavInfo& out);
    static bool readFile(const std::string& path, WavInfo& out);
};

}  // namespace engine
