#include "platform/sdl/KeyLegend.h"

#include <algorithm>

bool KeyLegend::load(const std::string& path) {
    loaded_ = engine::ImageIO::load(path, picture_) && picture_.width > 0 && picture_.height > 0;
    return loaded_;
}

void KeyLegend::advance(const std::string& level, float dt) {
    if (level != level_) {
        level_ = level;
        shownTime_ = level.empty() ? kShownFor : 0.f;
        return;
    }
    shownTime_ = std::min(shownTime_ + dt, kShownFor);
}

float KeyLegend::opacity() const {
    if (!loaded_ || level_.empty() || shownTime_ >= kShownFor) return 0.f;
    const float left = kShownFor - shownTime_;
    return left >= kFadeFor ? 1.f : left / kFadeFor;
}

void KeyLegend::drawOnto(engine::Frame& frame) const {
    const float a = opacity();
    if (a <= 0.f || frame.width <= 0) return;
    // Scaled with the frame's height (the legend is drawn for a 750-pixel-high frame), kept
    // within the frame's width.
    const float scale = std::min(float(frame.height) / 750.f, float(frame.width) * 0.9f / float(picture_.width));
    const int w = std::max(1, int(float(picture_.width) * scale));
    const int h = std::max(1, int(float(picture_.height) * scale));
    const int x0 = (frame.width - w) / 2;
    const int y0 = frame.height - h - int(24.f * scale);
    for (int y = 0; y < h; ++y) {
        const int fy = y0 + y;
        if (fy < 0 || fy >= frame.height) continue;
        const int sy = std::min(picture_.height - 1, int(float(y) / scale));
        for (int x = 0; x < w; ++x) {
            const int fx = x0 + x;
            if (fx < 0 || fx >= frame.width) continue;
            const int sx = std::min(picture_.width - 1, int(float(x) / scale));
            const uint8_t* s = &picture_.rgba[(size_t(sy) * size_t(picture_.width) + size_t(sx)) * 4];
            uint8_t* d = &frame.rgba[(size_t(fy) * size_t(frame.width) + size_t(fx)) * 4];
            const float k = a * float(s[3]) / 255.f;
            for (int c = 0; c < 3; ++c) d[c] = uint8_t(float(d[c]) * (1.f - k) + float(s[c]) * k + 0.5f);
        }
    }
}
