/*
 * One Verlet point: gravity shifts the position before update(), so the shift becomes part of the
 * velocity.
 */
#include "entities/rope/VPoint.h"

void VPoint::setPos(float ax, float ay) {
    x = oldX = ax;
    y = oldY = ay;
}

void VPoint::applyGravityxdt(float stepX, float stepY) {
    x -= stepX;
    y -= stepY;
}

void VPoint::update() {
    const float px = x, py = y;
    x += x - oldX;
    y += y - oldY;
    oldX = px;
    oldY = py;
}
