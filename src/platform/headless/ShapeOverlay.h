#pragma once
// The physics of a level as Box2D sees it, drawn over the picture: every fixture of every
// body (polygons, circles, edges and chains) outlined in the colour of its body's type, sensors
// in their own colour, the centre of each body, and every joint as a line between its anchors.
#include <box2d/box2d.h>

#include "platform/headless/OverlayPen.h"
#include "engine/Types.h"

class ShapeOverlay {
public:
    static constexpr engine::Color4B kStatic{80, 255, 80, 255};
    static constexpr engine::Color4B kKinematic{80, 160, 255, 255};
    static constexpr engine::Color4B kDynamic{255, 220, 40, 255};
    static constexpr engine::Color4B kAsleep{150, 150, 150, 255};
    static constexpr engine::Color4B kSensor{255, 80, 255, 255};
    static constexpr engine::Color4B kJoint{255, 110, 40, 255};
    static constexpr engine::Color4B kHalo{0, 0, 0, 150};

    // `toDesign` maps world pixels (metres * 32, the object layer's space) into the pen's space.
    static void draw(const b2World& world, const engine::AffineTransform& toDesign, OverlayPen& pen);
    // The number of fixtures of the world, for checks.
    static int fixtureCount(const b2World& world);

private:
    // One pass over the world: in the colours of the shapes, or all in `only`.
    static void drawPass(const b2World& world, const engine::AffineTransform& toDesign, const engine::Color4B* only,
                         float width, OverlayPen& pen);
    static void drawFixture(const b2Fixture& f, const b2Transform& xf, const engine::AffineTransform& toDesign,
                            const engine::Color4B& c, float width, OverlayPen& pen);
};
