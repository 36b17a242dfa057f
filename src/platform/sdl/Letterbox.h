#pragma once
// Where the device frame sits in a window of another size: scaled as large as fits with its
// aspect ratio kept, centred, with bars on the two other sides.
struct Letterbox {
    int x = 0, y = 0;           // top-left corner of the picture, window pixels
    int width = 0, height = 0;  // size of the picture, window pixels
    float scale = 1.f;          // window pixels per frame pixel

    static Letterbox fit(int windowWidth, int windowHeight, int frameWidth, int frameHeight);

    bool contains(float wx, float wy) const;
    // A window point (origin top-left) to a frame pixel position (origin top-left). With
    // `clamp`, points on the bars are moved to the nearest edge of the picture.
    void toFrame(float wx, float wy, bool clamp, float& fx, float& fy) const;

private:
    int frameWidth_ = 0, frameHeight_ = 0;
};
