#pragma once
// A point mass of a drawn rope (level pixels), integrated with the Verlet scheme: the
// velocity is the difference between the current and the previous position.
class VPoint {
public:
    VPoint() = default;
    // Places the point at rest (current and previous position both).
    void setPos(float ax, float ay);
    // Subtracts one step of pre-integrated gravity from the current position.
    void applyGravityxdt(float stepX, float stepY);
    // One Verlet step: p + (p - old), the old position becomes p.
    void update();

    float x = 0.f, y = 0.f;
    float oldX = 0.f, oldY = 0.f;
};
