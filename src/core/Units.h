#pragma once
// The one scale between the physics world (metres) and the screen (pixels), and the sign
// flip between Box2D angles and node rotations.
namespace units {
constexpr float kPixelsPerMeter = 32.f;
constexpr float kMeterPerPixel = 1.f / kPixelsPerMeter;  // 0.03125, exact in binary
constexpr float kDegPerRad = 57.29578f;
constexpr float kRadPerDeg = 0.017453292f;
constexpr float kRadToNodeDeg = -kDegPerRad;  // node degrees turn clockwise
}  // namespace units
