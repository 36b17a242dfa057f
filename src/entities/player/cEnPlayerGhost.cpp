/*
 * Moves the ghost that the player steers while the egg stays behind. The egg creates it, sets
 * player and passes on the joystick. math_status then leads through the states: one upward push on
 * appearing, free steering with the nested pictures kept upright, and the flight back once the egg
 * calls for it. Contacts are booked on the egg's sPlayers record, since the ghost has none of its
 * own. The leash, the return and the contacts all need player, which is cleared when the egg lets
 * the ghost go or is destroyed.
 */
#include "entities/player/cEnPlayerGhost.h"

#include <cmath>

#include "core/Units.h"
#include "widgets/SpriteUV.h"
#include "entities/cEntityBoard.h"
#include "entities/player/cEnPlayer.h"
#include "widgets/cPicture.h"

using namespace cEnPlayerBoard;

namespace {

bool ignoredTag(const cGamePhisicObj* t) { return !t || t->isSensor || t->type == GameObjStatic; }

}  // namespace

cEnPlayerGhost::cEnPlayerGhost() = default;

// A ghost replaced in setTypePlayer still points to the egg, so the comparison keeps its late
// deletion from clearing the pointer to its successor.
cEnPlayerGhost::~cEnPlayerGhost() {
    if (player && player->ghost == this) player->ghost = nullptr;
}

void cEnPlayerGhost::writeFilter(int category, int mask, int group) {
    b2Body* body = getBody();
    if (!body || !body->GetFixtureList()) return;
    b2Filter f;
    f.categoryBits = uint16(category);
    f.maskBits = uint16(mask);
    f.groupIndex = int16(group);
    body->GetFixtureList()->SetFilterData(f);
}

void cEnPlayerGhost::pre_work() {
    cEntity::pre_work();
    // Tested before kindType is overwritten, because only a ghost that was on its way back has
    // lost its normal filter.
    if (kindType == GhostStatusReturn) {
        if (b2Body* body = getBody()) body->SetType(b2_dynamicBody);
        writeFilter(0x0200, 0x0044, 0);
    }
    kindType = GhostStatusAppear;
    // The ghost is drawn above everything.
    if (picture) picture->setGlobalZOrder(2500000.f);
}

void cEnPlayerGhost::setGhostStatus(eEnPlayerGhostStatus s) {
    b2Body* body = getBody();
    switch (s) {
    case GhostStatusActive:
        kindType = s;
        break;
    case GhostStatusAppear:
        if (kindType == GhostStatusReturn) {
            if (body) body->SetType(b2_dynamicBody);
            // The mask 0x0044 holds the bits 0x0004 and 0x0040. The egg's category 0x0080 is not
            // among them, so ghost and egg do not push each other.
            writeFilter(0x0200, 0x0044, 0);
        }
        kindType = s;
        break;
    case GhostStatusReturn:
        kindType = s;
        if (body) body->SetType(b2_dynamicBody);
        // On its way home the ghost passes through everything.
        writeFilter(0x0100, 0x0000, -17);
        break;
    case GhostStatusFinished:
        kindType = s;
        break;
    }
}

void cEnPlayerGhost::math_move(float& dt) {
    math_status(dt);
    if (picture) picture->setFlipX(facingLeft);
    // player is tested after math_status, because removeGhost clears it while the ghost object
    // lives on.
    if (!playing() || !player) return;
    b2Body* body = getBody();
    b2Body* egg = player->getBody();
    if (!body || !egg) return;
    const b2Vec2 away = body->GetPosition() - egg->GetPosition();
    const float distance = away.Length();
    if (distance > kLeash) {
        // Shortens the offset from the egg to the leash length and keeps its direction: at twice
        // the leash the offset is halved. Position is set directly, so the velocity stays as it
        // was.
        const b2Vec2 at = egg->GetPosition() + (kLeash / distance) * away;
        body->SetTransform(at, body->GetAngle());
    }
}

void cEnPlayerGhost::math_status(float& dt) {
    (void)dt;
    switch (kindType) {
    case GhostStatusActive: {
        if (!picture) break;
        // The two sets mirror each other around x = 64: 60 and 68 lie 4 away from it, 40 and 88
        // lie 24 away.
        static const engine::Vec2 kLeft[2] = {engine::Vec2(60.f, 64.f), engine::Vec2(40.f, 66.f)};
        static const engine::Vec2 kRight[2] = {engine::Vec2(68.f, 64.f), engine::Vec2(88.f, 66.f)};
        for (size_t i = 0; i < picture->pictures.size() && i < 2; ++i) {
            cPicture* sub = picture->pictures[i];
            if (!sub) continue;
            sub->setVisible(true);
            sub->setFlipX(facingLeft);
            sub->pos = facingLeft ? kLeft[i] : kRight[i];
            sub->rotate = -picture->rotate;
            if (sub->sprite) {
                sub->sprite->setPosition(sub->pos);
                sub->sprite->setRotation(sub->rotate);
            }
        }
        break;
    }
    case GhostStatusAppear:
        if (b2Body* body = getBody(); body && body->GetType() == b2_dynamicBody)
            body->ApplyLinearImpulse(b2Vec2(0.f, 150.01f), body->GetWorldCenter(), true);
        // Moving on at once limits the push to a single frame; staying here would add it again
        // each frame.
        kindType = GhostStatusActive;
        break;
    case GhostStatusReturn:
        move_to_player();
        break;
    default:
        break;
    }
}

void cEnPlayerGhost::egg_move_jostik(engine::Vec2 direction) {
    const float norm = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Only the direction of the stick counts, not its tilt: (3, 4) becomes (0.6, 0.8), which at
    // full hold gives 9.03 and 12.04 m/s. A zero vector is left as it is and stops the ghost.
    if (norm > 0.f) direction = engine::Vec2(direction.x / norm, direction.y / norm);
    if (!playing()) return;
    const float speed = 15.05f * holdFactor();
    facingLeft = direction.x < 0.f;
    b2Body* body = getBody();
    if (body && body->GetType() != b2_staticBody) {
        body->SetLinearVelocity(b2Vec2(speed * direction.x, speed * direction.y));
        body->SetAwake(true);
    }
}

void cEnPlayerGhost::move_to_player() {
    b2Body* body = getBody();
    if (!body || !player) return;
    const engine::Vec2 target = player->getCurrentPlayerPos();
    const b2Vec2 here = body->GetPosition();
    // Both ends are compared in pixels, as the egg reports its position that way while the body
    // uses metres.
    const b2Vec2 way(target.x - here.x * units::kPixelsPerMeter, target.y - here.y * units::kPixelsPerMeter);
    const float distance = way.Length();
    if (body->GetType() != b2_staticBody && distance > 0.f) {
        // Scaling by the distance keeps the speed at 25 m/s however far the egg is: a way of (30,
        // 40) has length 50 and gives (15, 20). The test above avoids dividing by zero.
        body->SetLinearVelocity((25.f / distance) * way);
        body->SetAwake(true);
    }
    if (length < 50.f) {
        player->removeGhost();
        kindType = GhostStatusFinished;
    }
}

void cEnPlayerGhost::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    if (ignoredTag(other) || ignoredTag(mine) || !player) return;
    cEntityBoard* b = board();
    sPlayers* r = b ? b->getPlayers().getPlayerFromEntityId(player->uniqueId) : nullptr;
    if (!r) return;
    // The limit is a little stricter than the egg's own 0.1, so steeper contacts count as other
    // ones.
    if (contact.normal.y > 0.15f) {
        r->groundContacts += 1;
        r->recentGround = true;
        r->lastGroundTime = levelTime();
    } else {
        r->otherContacts += 1;
    }
}

void cEnPlayerGhost::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact) {
    if (ignoredTag(other) || ignoredTag(mine) || !player) return;
    cEntityBoard* b = board();
    sPlayers* r = b ? b->getPlayers().getPlayerFromEntityId(player->uniqueId) : nullptr;
    if (!r) return;
    // No list of ground contacts is kept here, so otherContacts gives way first. Each end lowers
    // one counter at most, and neither drops below zero.
    if (r->otherContacts > 0) r->otherContacts -= 1;
    else if (r->groundContacts > 0) r->groundContacts -= 1;
    r->standing = false;
}
