#pragma once
// Collision filters and shape helpers shared by the entity loader and its fixtures.
#include <box2d/box2d.h>

#include <cmath>

#include "core/Units.h"
#include "engine/Types.h"

namespace cIdolFilter {

constexpr float kDegToRad = units::kRadPerDeg;

// "CategoryBits" / "MaskBits" indexes 0..8 into the fixed tables; an index outside the
// tables reads as index 0.
int categoryFromIndex(int index);
int maskFromIndex(int index);

// Largest distance of a shape point (and a circle's radius) from its body, in metres: 32,000
// pixels, eight times the widest level. Beyond it single-precision arithmetic loses the
// centimetres Box2D's hull, centroid and time of impact rely on, and they assert.
constexpr float kMaxShapeMetres = 1000.f;
// A polygon thinner than this fraction of its size has no area Box2D can measure reliably.
constexpr float kMinPolygonThinness = 1e-4f;

// True when the points make a polygon Box2D accepts: 3 to 8 points within kMaxShapeMetres
// that are pairwise apart and enclose an area that is not a sliver (Box2D asserts or
// substitutes a box otherwise).
bool isValidPolygon(const b2Vec2* points, int count);

// Box2D asserts on values that are not finite (and on some negative ones); numbers from
// content files pass through these before they reach it.
inline float finite(float v, float fallback = 0.f) { return std::isfinite(v) ? v : fallback; }
inline float finiteNonNegative(float v) { return std::isfinite(v) && v > 0.f ? v : 0.f; }
inline b2Vec2 finite(const b2Vec2& v) { return b2Vec2(finite(v.x), finite(v.y)); }

}  // namespace cIdolFilter
