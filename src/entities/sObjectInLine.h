#pragma once
// One object placed in a level line.
#include <string>

#include "entities/eTypeObjectInLine.h"
#include "engine/Types.h"

class cIdolMove;

struct sObjectInLine {
    eTypeObjectInLine type = LineEntity;  // "TypeObj"
    std::string name;                     // "Name": the library template to copy
    cIdolMove* move = nullptr;            // owned by the record (deleted by the board)
    int typeMove = 0;                     // "TypeMove": 0 gravity, 1 random, 2 path
    engine::Vec2 startPos;                // "StartPos", pixels
    int linkId = 0;                       // "ID_Obj_Uniq"
    int kindType = 0;                     // "TypeModelObj"
    engine::Vec2 reservePos;              // "ReservePos": the entity's kindParam
};

// Positions recorded for object types 100 and 101.
struct sPlayerRespawn {
    engine::Vec2 pos;
};
struct sBonusRespawn {
    engine::Vec2 pos;
};
