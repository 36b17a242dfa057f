// Image decoding: whatever the bytes, a bounded decode or a refusal.
#include "engine/ImageIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    if (engine::ImageIO::decode(data, size, image) &&
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        __builtin_trap();
    return 0;
}
