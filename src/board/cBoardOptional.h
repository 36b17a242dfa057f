#pragma once
// The board's effect and factory operations as the player's forms and controls call them,
// kept in one place: each forwards to the board's own operation, and a null board does
// nothing (a sound then has no handle, a factory no object).
#include <string>

#include "cBoard.h"
#include "sSoundEffect.h"

class cEntity;
class cIdol;

namespace cBoardOptional {

inline int playSoundEffect(cBoard* b, engine::Vec2 p, const sSoundEffect& e, bool loop, float seconds,
                           bool everywhere) {
    return b ? b->playSoundEffect(p, e, loop, seconds, everywhere) : -1;
}
inline void createParticle(cBoard* b, engine::Vec2 p) {
    if (b) b->createParticle(p);
}
inline void convertFlyToBroken(cBoard* b, cIdol* fly) {
    if (b) b->convertFlyToBroken(fly);
}
inline void updateGoldLife(cBoard* b) {
    if (b) b->updateGoldLife();
}
inline void restoreAtRespawn(cBoard* b) {
    if (b) b->restoreAtRespawn();
}
inline cEntity* create_object_in_world(cBoard* b, engine::Vec2 p, const std::string& name,
                                       eTypeObjectInLine type) {
    return b ? b->create_object_in_world(p, name, type, 0, false, 0.f) : nullptr;
}
inline void create_player_fire(cBoard* b, engine::Vec2 p, const std::string& name, int kind, int speed,
                               bool spin, bool left) {
    if (b) b->create_player_fire(p, name, kind, speed, spin, left);
}

}  // namespace cBoardOptional
