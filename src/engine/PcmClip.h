#pragma once
// A sound decoded for mixing: 16-bit stereo frames at the mixer's rate. Mono files play on
// both sides; 8-bit and 16-bit PCM are read; other rates are resampled (linearly) on load,
// so a clip lasts as long as its file says.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PcmClip {
public:
    static constexpr int kRate = 44100;

    // Null when the bytes are not a PCM WAVE file this can read.
    static std::shared_ptr<const PcmClip> fromWav(const std::vector<uint8_t>& bytes);
    // Reads a content file through FileUtils; null when it cannot be read.
    static std::shared_ptr<const PcmClip> load(const std::string& file);

    size_t frames() const { return samples_.size() / 2; }
    // Interleaved left, right.
    const int16_t* data() const { return samples_.data(); }

private:
    std::vector<int16_t> samples_;
};

}  // namespace engine
