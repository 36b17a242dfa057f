/*
 * Times, places and draws the key legend. advance() restarts the time when the level changes,
 * opacity() turns that time into a fade, and place() gives both drawing paths the same rectangle.
 * drawOnto() blends into the frame's pixels, while addTo() queues a textured quad.
 */
#include "platform/sdl/KeyLegend.h"

#include <algorithm>

bool KeyLegend::load(const std::string& path) {
    loaded_ = engine::ImageIO::load(path, picture_) && picture_.width > 0 && picture_.height > 0;
    return loaded_;
}

void KeyLegend::advance(const std::string& level, float dt) {
    if (level != level_) {
        level_ = level;
        // The menus start with the time already used up. The dt of the frame that changes the
        // level is not counted.
        shownTime_ = level.empty() ? kShownFor : 0.f;
        return;
    }
    shownTime_ = std::min(shownTime_ + dt, kShownFor);
}

float KeyLegend::opacity() const {
    if (!loaded_ || level_.empty() || shownTime_ >= kShownFor) return 0.f;
    const float left = kShownFor - shownTime_;
    // At 5.25 seconds 0.75 is left, so the opacity is 0.75.
    return left >= kFadeFor ? 1.f : left / kFadeFor;
}

KeyLegend::~KeyLegend() {
    if (texture_) texture_->release();
}

// Divides by the picture's width, so callers check opacity() first: it is 0 unless load() found a
// picture with a real size.
void KeyLegend::place(int frameWidth, int frameHeight, int& x0, int& y0, int& w, int& h, float& scale) const {
    // Scaled with the frame's height (the legend is drawn for a 750-pixel-high frame), kept
    // within the frame's width.
    scale = std::min(float(frameHeight) / 750.f, float(frameWidth) * 0.9f / float(picture_.width));
    w = std::max(1, int(float(picture_.width) * scale));
    h = std::max(1, int(float(picture_.height) * scale));
    x0 = (frameWidth - w) / 2;
    // For a 1200-pixel-wide picture in a 600x750 frame the scale is min(1, 0.45) = 0.45, so w is
    // 540, x0 is 30 and the bottom margin is 10.
    y0 = frameHeight - h - int(24.f * scale);
}

void KeyLegend::addTo(engine::Renderer& renderer, const engine::AffineTransform& designToFrame, int frameWidth,
                      int frameHeight) {
    const float a = opacity();
    if (a <= 0.f || frameWidth <= 0) return;
    if (!texture_) {
        texture_ = new engine::Texture2D();
        if (!texture_->initWithPixels(picture_.width, picture_.height, picture_.rgba)) return;
        texture_->setFilter(engine::Texture2D::Filter::Nearest, engine::Texture2D::Filter::Nearest);
    }
    int x0, y0, w, h;
    float scale;
    place(frameWidth, frameHeight, x0, y0, w, h, scale);
    // The rectangle is in frame pixels but the quad is in design coordinates, so the corners go
    // back through the inverse.
    const engine::AffineTransform toDesign = designToFrame.inverse();
    engine::QuadCommand q;
    q.globalZ = 3.0e38f;  // over everything
    q.texture = texture_;
    const float fx0 = float(x0), fx1 = float(x0 + w), fy0 = float(y0), fy1 = float(y0 + h);
    q.pos[0] = toDesign.apply({fx0, fy1});  // BL, BR, TL, TR
    q.pos[1] = toDesign.apply({fx1, fy1});
    q.pos[2] = toDesign.apply({fx0, fy0});
    q.pos[3] = toDesign.apply({fx1, fy0});
    q.uv[0] = {0.f, 1.f};
    q.uv[1] = {1.f, 1.f};
    q.uv[2] = {0.f, 0.f};
    q.uv[3] = {1.f, 0.f};
    q.color = engine::Color4B(255, 255, 255, uint8_t(a * 255.f + 0.5f));
    renderer.addQuad(q);
}

void KeyLegend::drawOnto(engine::Frame& frame) const {
    const float a = opacity();
    if (a <= 0.f || frame.width <= 0) return;
    int x0, y0, w, h;
    float scale;
    place(frame.width, frame.height, x0, y0, w, h, scale);
    for (int y = 0; y < h; ++y) {
        const int fy = y0 + y;
        // Parts of the legend outside a small frame are skipped, as writing them would leave the
        // pixel buffer.
        if (fy < 0 || fy >= frame.height) continue;
        // Nearest source row: at scale 0.5, row 10 reads row 20. The min keeps rounding from
        // passing the last row.
        const int sy = std::min(picture_.height - 1, int(float(y) / scale));
        for (int x = 0; x < w; ++x) {
            const int fx = x0 + x;
            if (fx < 0 || fx >= frame.width) continue;
            const int sx = std::min(picture_.width - 1, int(float(x) / scale));
            const uint8_t* s = &picture_.rgba[(size_t(sy) * size_t(picture_.width) + size_t(sx)) * 4];
            uint8_t* d = &frame.rgba[(size_t(fy) * size_t(frame.width) + size_t(fx)) * 4];
            // Picture alpha times legend opacity. With k = 0.5, 100 under 200 gives 150; the
            // frame's own alpha is not changed.
            const float k = a * float(s[3]) / 255.f;
            for (int c = 0; c < 3; ++c) d[c] = uint8_t(float(d[c]) * (1.f - k) + float(s[c]) * k + 0.5f);
        }
    }
}
