// WAV headers: parsed, and a sound that parses plays and loops in the headless engine.
#include <cmath>
#include <vector>

#include "FuzzStage.h"
#include "engine/WavInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStage& stage = FuzzStage::get();
    std::vector<uint8_t> bytes(data, data + size);
    engine::WavInfo info;
    if (engine::WavInfo::parse(bytes, info) && !std::isfinite(info.durationSeconds())) __builtin_trap();
    stage.writeSaved("fuzz.wav", data, size);
    HeadlessAudioEngine audio;
    const int id = audio.play(stage.save + "/fuzz.wav", true, 1.f);
    for (int i = 0; i < 4 && id >= 0; ++i) audio.advance(0.5f);
    return 0;
}
