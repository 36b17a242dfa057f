/*
 * Fits a frame into a window and maps window points back to frame positions.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

Letterbox Letterbox::fit(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
    Letterbox b;
    // At least 1, so the divisions below never meet a zero.
    b.frameWidth_ = std::max(frameWidth, 1);
    b.frameHeight_ = std::max(frameHeight, 1);
    if (windowWidth <= 0 || windowHeight <= 0) return b;  // minimised: nothing is shown
    // The tighter side decides: a 400x200 frame in a 1000x1000 window gets scale 2.5, size
    // 1000x500 and y = 250.
    b.scale = std::min(float(windowWidth) / float(b.frameWidth_), float(windowHeight) / float(b.frameHeight_));
    b.width = std::clamp(int(std::lround(b.frameWidth_ * b.scale)), 1, windowWidth);
    b.height = std::clamp(int(std::lround(b.frameHeight_ * b.scale)), 1, windowHeight);
    b.x = (windowWidth - b.width) / 2;
    b.y = (windowHeight - b.height) / 2;
    return b;
}

bool Letterbox::contains(float wx, float wy) const {
    return width > 0 && wx >= float(x) && wx < float(x + width) && wy >= float(y) && wy < float(y + height);
}

void Letterbox::toFrame(float wx, float wy, bool clamp, float& fx, float& fy) const {
    if (width <= 0 || height <= 0) {
        fx = fy = 0.f;
        return;
    }
    // Uses the rounded size rather than scale, so the picture's far edge maps exactly to the
    // frame's.
    fx = (wx - float(x)) * float(frameWidth_) / float(width);
    fy = (wy - float(y)) * float(frameHeight_) / float(height);
    if (clamp) {
        // The upper bound is the frame size itself, one past the last pixel index.
        fx = std::clamp(fx, 0.f, float(frameWidth_));
        fy = std::clamp(fy, 0.f, float(frameHeight_));
    }
}
