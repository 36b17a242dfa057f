#include "entities/cIdolFilter.h"

namespace cIdolFilter {

namespace {
const int kCategory[9] = {0x0008, 0x0004, 0x0002, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200};
const int kMask[9] = {0xFFFF, 0x02EC, 0x0008, 0x00A8, 0x00BC, 0x0280, 0x007C, 0x0000, 0x0044};
}  // namespace

int categoryFromIndex(int index) { return kCategory[(index >= 0 && index < 9) ? index : 0]; }
int maskFromIndex(int index) { return kMask[(index >= 0 && index < 9) ? index : 0]; }

bool isValidPolygon(const b2Vec2* p, int n) {
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    const float minDist2 = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    float extent2 = 0.f;
    for (int i = 0; i < n; ++i) {
        if (!p[i].IsValid() || !(std::fabs(p[i].x) <= kMaxShapeMetres) || !(std::fabs(p[i].y) <= kMaxShapeMetres))
            return false;
        for (int j = i + 1; j < n; ++j) {
            const float d2 = b2DistanceSquared(p[i], p[j]);
            if (d2 < minDist2) return false;
            extent2 = b2Max(extent2, d2);
        }
    }
    // Area of the convex hull is at least the largest triangle: any triangle among the points
    // that is clearly not flat, against the rounding of numbers of the polygon's size, is
    // enough for Box2D's hull to have three vertices and an area.
    const float minCross = b2Max(1e-4f, kMinPolygonThinness * extent2);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
                if (b2Abs(b2Cross(p[j] - p[i], p[k] - p[i])) > minCross) return true;
    return false;
}

}  // namespace cIdolFilter
