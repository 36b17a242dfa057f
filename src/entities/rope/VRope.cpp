/*
 * Builds a chain of points and sticks between two bodies and keeps it hanging between the joint's
 * anchors. Each step pins the two end points, lets gravity and inertia move the inner ones, then
 * relaxes the sticks. updateSprites() reads the resulting points and lays one picture on each
 * stick, so it belongs after the step. Sticks hold raw pointers into ropePoints, which is why both
 * lists are rebuilt together.
 */
#include "entities/rope/VRope.h"

#include <cmath>

#include "core/Units.h"
#include "widgets/SpriteUV.h"
#include "widgets/cPicture.h"
#include "engine/Texture2D.h"

namespace {
// Sets the density of the chain: a 100 px rope gets 5 points and 4 sticks.
constexpr int kPixelsPerPoint = 20;
// Contracting one stick disturbs its neighbours, so the whole chain is corrected several times;
// more passes make a stiffer rope.
constexpr int kRelaxPasses = 4;
}  // namespace

VRope* VRope::create(b2DistanceJoint* joint, cPicture* picture) {
    VRope* r = new VRope(joint, picture);
    r->autorelease();
    return r;
}

VRope::VRope(b2DistanceJoint* joint, cPicture* picture) : ropePicture(picture), ropeJoint(joint) {
    if (ropePicture) ropePicture->retain();
    if (!joint) return;
    // The first layout runs between the body origins; the joint's anchors take over with the first
    // update.
    bodyA = joint->GetBodyA();
    bodyB = joint->GetBodyB();
    const b2Vec2 pa = units::kPixelsPerMeter * bodyA->GetPosition();
    const b2Vec2 pb = units::kPixelsPerMeter * bodyB->GetPosition();
    const engine::Vec2 a(pa.x, pa.y), b(pb.x, pb.y);
    createRope(a, b, a.distance(b));
}

VRope::~VRope() {
    if (ropePicture) ropePicture->release();
}

float VRope::segmentHeight() const { return ropePicture ? ropePicture->rect.getMaxY() : 0.f; }

void VRope::createRope(const engine::Vec2& a, const engine::Vec2& b, float length) {
    // Sticks go before the points they refer to.
    ropeSticks.clear();
    ropePoints.clear();
    for (cPicture* p : segmentPictures) p->removeFromParent();
    segmentPictures.clear();

    // A NaN, infinite or negative length counts as 0, because converting such a float to int is
    // not defined for the non-finite cases. Below 20 px the rope has no points, and from 20 to 39
    // px a single point and no stick.
    const int whole = std::isfinite(length) && length > 0.f ? int(length) : 0;
    pointCount = whole / kPixelsPerPoint;
    // One point has no neighbour to share the length with.
    const float w = pointCount >= 2 ? length / float(pointCount - 1) : 0.f;
    shortening = 0.1f;

    if (whole >= kPixelsPerPoint) {
        const engine::Vec2 dir = (b - a).getNormalized();
        ropePoints.reserve(size_t(pointCount));
        // Points cover only 90% of the distance: for 100 px, w is 25 and they lie at 0, 22.5, 45,
        // 67.5 and 90. The sticks take 22.5 as rest length, so the rope is pulled taut once its
        // ends are pinned.
        for (int i = 0; i < pointCount; ++i) {
            const engine::Vec2 p = a + dir * (w * float(i) * (1.f - shortening));
            auto point = std::make_unique<VPoint>();
            point->setPos(p.x, p.y);
            ropePoints.push_back(std::move(point));
        }
    }
    if (pointCount >= 2) {
        ropeSticks.reserve(size_t(pointCount - 1));
        for (int i = 0; i + 1 < pointCount; ++i)
            ropeSticks.push_back(std::make_unique<VStick>(ropePoints[size_t(i)].get(), ropePoints[size_t(i) + 1].get()));
    }
    if (!ropePicture || pointCount < 2) return;

    const float h = segmentHeight();
    for (const auto& stick : ropeSticks) {
        cPicture* seg = cPicture::create();
        seg->setPicture(ropePicture);
        addChild(seg);
        seg->rect = engine::Rect(0.f, 0.f, w, h);
        if (seg->sprite) {
            if (engine::Texture2D* t = seg->sprite->getTexture()) {
                // Tiled along the stick instead of stretched.
                t->setFilter(engine::Texture2D::Filter::Linear, engine::Texture2D::Filter::Linear);
                t->setWrap(engine::Texture2D::Wrap::Repeat, engine::Texture2D::Wrap::Repeat);
            }
            const VPoint* pa = stick->getPointA();
            const VPoint* pb = stick->getPointB();
            seg->sprite->setPosition(engine::Vec2((pa->x + pb->x) * 0.5f, (pa->y + pb->y) * 0.5f));
            seg->sprite->setRotation(std::atan2(pa->y - pb->y, pa->x - pb->x) * units::kRadToNodeDeg);
        }
        segmentPictures.push_back(seg);
        seg->showPicture();
    }
}

// Gravity arrives as a positive amount, since the points subtract it. After detachJoint() the
// chain keeps its last shape.
void VRope::updateWithPreIntegratedGravity(float dt, float gx, float gy) {
    if (!ropeJoint) return;
    const b2Vec2 a = units::kPixelsPerMeter * ropeJoint->GetAnchorA();
    const b2Vec2 b = units::kPixelsPerMeter * ropeJoint->GetAnchorB();
    updateWithPoints(engine::Vec2(a.x, a.y), engine::Vec2(b.x, b.y), dt * gx, dt * gy);
}

void VRope::updateWithPoints(const engine::Vec2& a, const engine::Vec2& b, float stepX, float stepY) {
    if (ropePoints.empty()) return;
    ropePoints.front()->setPos(a.x, a.y);
    ropePoints.back()->setPos(b.x, b.y);
    // The ends are skipped because they follow the anchors. contract() may still pull them away,
    // and the next call puts them back.
    for (size_t i = 1; i + 1 < ropePoints.size(); ++i) {
        ropePoints[i]->applyGravityxdt(stepX, stepY);
        ropePoints[i]->update();
    }
    for (int pass = 0; pass < kRelaxPasses; ++pass)
        for (const auto& s : ropeSticks) s->contract();
}

void VRope::updateSprites() {
    if (!ropePicture) return;
    const float h = segmentHeight();
    for (size_t i = 0; i < segmentPictures.size() && i < ropeSticks.size(); ++i) {
        cPicture* seg = segmentPictures[i];
        const VPoint* pa = ropeSticks[i]->getPointA();
        const VPoint* pb = ropeSticks[i]->getPointB();
        const engine::Vec2 v(pa->x - pb->x, pa->y - pb->y);
        // The texture rectangle takes the stick's current length, so a stretched stick shows more
        // repeats instead of a wider image.
        seg->rect = engine::Rect(0.f, 0.f, v.length(), h);
        if (!seg->sprite) continue;
        seg->sprite->setTextureRect(seg->rect);
        seg->sprite->setPosition(engine::Vec2((pa->x + pb->x) * 0.5f, (pa->y + pb->y) * 0.5f));
        seg->sprite->setRotation(std::atan2(v.y, v.x) * units::kRadToNodeDeg);
    }
}
