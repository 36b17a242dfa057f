#include "entities/rope/VStick.h"

#include <cmath>

#include "entities/rope/VPoint.h"

VStick::VStick(VPoint* a, VPoint* b) : pointA(a), pointB(b) {
    naturalLength = std::hypot(b->x - a->x, b->y - a->y);
}

void VStick::contract() {
    const float dx = pointB->x - pointA->x;
    const float dy = pointB->y - pointA->y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Two coinciding points give no direction to push along; leave them for the next pass
    // (a neighbouring stick separates them) instead of dividing by zero.
    if (!(d > 1e-6f)) return;
    const float k = (naturalLength - d) / d * 0.5f;
    pointA->x -= dx * k;
    pointA->y -= dy * k;
    pointB->x += dx * k;
    pointB->y += dy * k;
}
