/*
 * Gives entities the player's position and plays their named sounds; the static helpers look up
 * the running board first, and without one they return (0, 0) or do nothing.
 */
#include "entities/cEntityBoard.h"

#include "entities/cEntity.h"
#include "entities/cIdol.h"
#include "entities/sSoundEffect.h"
#include "widgets/cPicture.h"

engine::Vec2 cEntityBoard::aimPoint() {
    cEntityBoard* b = current();
    return b ? b->getLastPlayerPos() : engine::Vec2();
}

engine::Vec2 cEntityBoard::skullCentre() {
    cEntityBoard* b = current();
    if (!b) return engine::Vec2();
    const sPlayers& p = b->getPlayers();
    // The live centre is read from the body, so both the player and its body must exist; otherwise
    // the stored position answers.
    if (p.alive && p.player && p.player->getBody()) {
        const b2Vec2 c = p.player->getBody()->GetWorldCenter();
        return engine::Vec2(c.x * units::kPixelsPerMeter, c.y * units::kPixelsPerMeter);
    }
    return b->lastPlayerPosition();
}

int cEntityBoard::playNamedSound(engine::Vec2 at, const cIdol* entity, const std::string& name, float seconds,
                                 bool everywhere, bool loop) {
    // An unknown name gives an effect with libIndex -1, for which playSoundEffect returns -1.
    return playSoundEffect(at, cIdol::findSndIdByName(entity->sounds, name), loop, seconds, everywhere);
}

void cEntityBoard::playAtPicture(const cIdol* entity, const char* name, float seconds, bool everywhere) {
    cEntityBoard* b = current();
    if (!b) return;
    const engine::Vec2 at = entity->picture ? entity->picture->pos : engine::Vec2();
    b->playNamedSound(at, entity, name, seconds, everywhere);
}
