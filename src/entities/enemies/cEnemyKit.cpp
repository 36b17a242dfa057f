/*
 * Stateless helpers for sounds, positions, contact entries and changes to a body. Given a null
 * entity, body or tag they do nothing or return zero, false or null, so callers need not test
 * first. Positions come back in pixels, while velocities go to the body unconverted, in Box2D
 * units.
 */
#include "entities/enemies/cEnemyKit.h"

#include "entities/cEntityBoard.h"
#include "entities/cGamePhisicObj.h"
#include "entities/cIdol.h"
#include "widgets/cPicture.h"

void cEnemyKit::playSound(cIdol* entity, const char* name, float seconds, bool everywhere) {
    cEntityBoard* b = cEntityBoard::current();
    if (!b || !entity) return;
    b->playNamedSound(picturePos(entity), entity, name, seconds, everywhere);
}

engine::Vec2 cEnemyKit::pixels(const b2Vec2& m) {
    return engine::Vec2(m.x * units::kPixelsPerMeter, m.y * units::kPixelsPerMeter);
}

engine::Vec2 cEnemyKit::bodyPos(const cIdol* entity) {
    const b2Body* body = entity ? entity->getBody() : nullptr;
    return body ? pixels(body->GetPosition()) : engine::Vec2();
}

engine::Vec2 cEnemyKit::centrePos(const cIdol* entity) {
    const b2Body* body = entity ? entity->getBody() : nullptr;
    // The centre of mass can lie away from the body's position, which is its origin, when the
    // fixtures are not balanced around it.
    return body ? pixels(body->GetWorldCenter()) : engine::Vec2();
}

engine::Vec2 cEnemyKit::picturePos(const cIdol* entity) {
    if (entity && entity->picture) return entity->picture->pos;
    return bodyPos(entity);
}

int* cEnemyKit::entry(std::vector<int>& entries, int id) {
    if (id < 0 || id >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<size_t>(id)];
}

bool cEnemyKit::isSkull(const cGamePhisicObj* tag) { return tag && tag->type == GameObjPlayer; }

bool cEnemyKit::isStomper(const cGamePhisicObj* tag) {
    if (!tag) return false;
    return tag->type == GameObjPlayer || tag->type == GameObjCube || tag->type == GameObjGravity ||
           tag->type == GameObjCrash;
}

void cEnemyKit::killSkull(const cGamePhisicObj* skull) {
    cEntityBoard* b = cEntityBoard::current();
    if (!b || !skull || !skull->owner) return;
    b->EggDead(skull->owner->uniqueId);
}

void cEnemyKit::fallThrough(b2Body* body, bool facingRight) {
    if (!body) return;
    // Gravity moves only dynamic bodies, so a body of another type would not fall.
    body->SetType(b2_dynamicBody);
    body->SetAwake(true);
    body->SetLinearVelocity(b2Vec2(0.f, -20.f));
    body->SetAngularVelocity(facingRight ? 6.f : -6.f);
    b2Filter filter;
    filter.categoryBits = 0x0100;
    // An empty mask refuses contact with other groups, and a negative group index refuses it
    // within the same group, so nothing can stop the fall. Filters belong to fixtures, hence the
    // loop over all of them.
    filter.maskBits = 0x0000;
    filter.groupIndex = -16;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetFilterData(filter);
}

void cEnemyKit::setVelocityX(b2Body* body, float vx) {
    if (!body) return;
    body->SetLinearVelocity(b2Vec2(vx, body->GetLinearVelocity().y));
    // Setting a zero velocity does not wake a sleeping body in Box2D, so it is woken explicitly.
    body->SetAwake(true);
}
