/*
 * Tests the length before dividing, so coinciding points cause no division by zero.
 */
#include "entities/movement/cIdolMove.h"

b2Vec2 cIdolMove::unitTowards(const b2Vec2& from, const b2Vec2& to) {
    b2Vec2 d = to - from;
    float len = d.Length();
    if (len <= 0.f) return b2Vec2(0.f, 0.f);
    return b2Vec2(d.x / len, d.y / len);
}
