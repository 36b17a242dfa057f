#pragma once
// A rope drawn along a rope joint: a chain of Verlet points joined by sticks, simulated in
// level pixels and drawn with one repeating-texture picture per stick. Purely visual: it
// follows the joint's anchors and never acts on a body.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "entities/rope/VPoint.h"
#include "entities/rope/VStick.h"
#include "engine/Layer.h"
#include "engine/Types.h"

class cPicture;

class VRope : public engine::Layer {
public:
    // Autoreleased rope over `joint`, drawn with copies of `picture` (null: not drawn).
    static VRope* create(b2DistanceJoint* joint, cPicture* picture);
    VRope(b2DistanceJoint* joint, cPicture* picture);
    ~VRope() override;

    void createRope(const engine::Vec2& a, const engine::Vec2& b, float length);
    void updateWithPreIntegratedGravity(float dt, float gx, float gy);
    void updateWithPoints(const engine::Vec2& a, const engine::Vec2& b, float stepX, float stepY);
    void updateSprites();
    // The joint is about to be destroyed: the rope stops following it.
    void detachJoint() { ropeJoint = nullptr; }

    int getPointCount() const { return pointCount; }
    const std::vector<std::unique_ptr<VPoint>>& getPoints() const { return ropePoints; }
    const std::vector<std::unique_ptr<VStick>>& getSticks() const { return ropeSticks; }
    const std::vector<cPicture*>& getSegmentPictures() const { return segmentPictures; }
    b2DistanceJoint* getJoint() const { return ropeJoint; }

private:
    float segmentHeight() const;

    int pointCount = 0;
    std::vector<std::unique_ptr<VPoint>> ropePoints;
    std::vector<std::unique_ptr<VStick>> ropeSticks;
    std::vector<cPicture*> segmentPictures;  // child nodes of the rope
    cPicture* ropePicture = nullptr;         // retained template
    float shortening = 0.1f;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    b2DistanceJoint* ropeJoint = nullptr;    // owned by the world
};
