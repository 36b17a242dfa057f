#pragma once
// The board's effect and factory operations as the player's forms and controls call them,
// kept in one place so the forms do not depend on which of them the board provides yet.
#include <string>

#include "cBoard.h"
#include "cProfile.h"
#include "sObjectInLine.h"
#include "sSoundEffect.h"

class cEntity;
class cIdol;

namespace cBoardOptional {

inline sObjectInLine levelRecord(engine::Vec2 p, const std::string& name, eTypeObjectInLine type) {
    sObjectInLine r;
    r.type = type;
    r.name = name;
    r.startPos = p;
    r.linkId = -1;
    r.kindType = 0;
    return r;
}

inline int playSoundEffect(cBoard*, engine::Vec2, const sSoundEffect&, bool, float, bool) { return -1; }
inline void createParticle(cBoard*, engine::Vec2) {}
inline void convertFlyToBroken(cBoard*, cIdol*) {}
inline void updateGoldLife(cBoard*) {}
// After a pit stop the doors opened before it open again; either way the bones and wings
// collected or spent since the snapshot are undone.
inline void restoreAtRespawn(cBoard* b) {
    if (!b) return;
    if (b->pitStopReached) {
        const std::vector<int> doors = b->openDoors;
        for (int id : doors)
            if (id >= 0) b->button_run(id, 0);
    }
    if (cProfile* profile = cProfile::m_this) {
        profile->levelBones = b->bonesSnapshot;
        profile->levelWings = b->wingsSnapshot;
    }
}

inline cEntity* create_object_in_world(cBoard* b, engine::Vec2 p, const std::string& name,
                                       eTypeObjectInLine type) {
    return b ? b->addLineObjectToGame(levelRecord(p, name, type), false, 0.f) : nullptr;
}

inline void create_player_fire(cBoard* b, engine::Vec2 p, const std::string& name, int kind, int,
                               bool, bool) {
    if (!b) return;
    sObjectInLine r = levelRecord(p, name, LinePlayerBullet);
    r.kindType = kind;
    b->addLineObjectToGame(r, false, 0.f);
}

}  // namespace cBoardOptional
