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

// True when the points make a polygon Box2D accepts: 3 to 8 points that are pairwise
// apart and enclose an area (Box2D asserts or substitutes a box otherwise).
bool isValidPolygon(const b2Vec2* points, int count);

// Box2D asserts on values that are not finite (and on some negative ones); numbers from
// content files pass through these before they reach it.
inline float finite(float v, float fallback = 0.f) { return std::isfinite(v) ? v : fallback; }
inline float finiteNonNegative(float v) { return std::isfinite(v) && v > 0.f ? v : 0.f; }
inline b2Vec2 finite(const b2Vec2& v) { return b2Vec2(finite(v.x), finite(v.y)); }

}  // namespace cIdolFilter
