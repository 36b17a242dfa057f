#pragma once
// The board's record of the player character.
#include "engine/Types.h"

class cEntity;

struct sPlayers {
    bool alive = false;
    int index = 0;
    int entityId = 0;           // uniqueId of the player entity
    engine::Vec2 position;      // where it was created or last teleported, pixels
    cEntity* player = nullptr;  // the current player entity
    int groundContacts = 0;
    int otherContacts = 0;
    bool standing = false;
    bool airJump = false;
    bool recentGround = false;
    float lastGroundTime = 0.f;

    sPlayers* getPlayer(int i) { return index == i ? this : nullptr; }
    sPlayers* getPlayerFromEntityId(int id) { return entityId == id ? this : nullptr; }
};
