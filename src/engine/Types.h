/*
 * Small structs that are copied by value and share no state. Their defaults are usable as they
 * stand: zero vectors and sizes, opaque white colours, ordinary alpha blending and the identity
 * transform. Float comparisons are exact, so results of different arithmetic may compare unequal
 * though they look the same. Rect is built from Vec2 and Size, and AffineTransform maps Vec2
 * points and chains with concat().
 */
#pragma once
// Value types of the engine layer: vectors, sizes, rectangles, colours, blend factors
// and the 2-D affine transform used by the scene graph and the renderer.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.f, y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // s must not be zero if the result is to be finite.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root when lengths are only compared: check it against the squared limit,
    // 25 for a limit of 5.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // A zero vector has no direction and stays (0, 0) instead of being divided by zero; (3, 4) has
    // length 5 and becomes (0.6, 0.8).
    Vec2 getNormalized() const { float l = length(); return l > 0.f ? Vec2(x / l, y / l) : Vec2(); }
};

struct Size {
    float width = 0.f, height = 0.f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// The origin is the corner with the smallest x and y, so width and height should not be negative:
// with a negative width containsPoint() is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    // Edges belong to the rectangle: Rect(0, 0, 10, 5) contains both (0, 0) and (10, 5).
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True unless one rectangle lies wholly beyond a side of the other. Touching counts: the x
    // ranges 0 to 10 and 10 to 15 meet, because 10 < 10 is false.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
};

// GL blend factor numbers, as content files and the game core name them.
namespace gl {
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x301;
constexpr uint32_t SRC_ALPHA = 0x302;
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x303;
constexpr uint32_t DST_ALPHA = 0x304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x305;
constexpr uint32_t DST_COLOR = 0x306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x307;
}  // namespace gl

struct BlendFunc {
    // With these factors a source alpha of 0.25 gives a quarter of the source colour plus three
    // quarters of what is already there.
    uint32_t src = gl::SRC_ALPHA;
    uint32_t dst = gl::ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static constexpr BlendFunc alphaNonPremultiplied() { return {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}; }
    // The destination keeps its full weight, so drawing adds to what is there and never darkens
    // it.
    static constexpr BlendFunc additive() { return {gl::SRC_ALPHA, gl::ONE}; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults form the identity, which is why {} can stand for it in identity() and
    // inverse().
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;
    static constexpr AffineTransform identity() { return {}; }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * o): first o, then this.
    AffineTransform concat(const AffineTransform& o) const {
        // The order matters: a move by (10, 0) concat a scale by 2 takes (1, 0) to (12, 0), while
        // the scale concat the move takes it to (22, 0).
        AffineTransform r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane cannot be undone; the result is then the identity,
        // so callers get finite numbers but not the original point.
        if (det == 0.f) return {};
        float id = 1.f / det;
        AffineTransform r;
        r.a = d * id;
        r.b = -b * id;
        r.c = -c * id;
        r.d = a * id;
        // Undoes the translation in the inverted axes. With a = 2, d = 4, tx = 10, ty = 8 the
        // inverse has a = 0.5, d = 0.25, tx = -5, ty = -2, which takes (12, 12) back to (1, 1).
        r.tx = (c * ty - d * tx) * id;
        r.ty = (b * tx - a * ty) * id;
        return r;
    }
};

}  // namespace engine
