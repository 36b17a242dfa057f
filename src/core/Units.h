#pragma once
// The one scale between the physics world (metres) and the screen (pixels), and the sign
// flip between Box2D angles and node rotations.
namespace units {
constexpr float kPixelsPerMeter = 32.f;
constexpr float kMeterPerPixel = 1.f / kPixelsPerMeter;  // 0.03125, exact in binary
constexpr float kRadToNodeDeg = -57.29578f;               // node degrees, clockwise
}  // namespace units
