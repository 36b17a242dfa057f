// The board's factories: the kinds of the level files come from the list of kinds.
#include "board/cBoard.h"
#include "entities/cGamePhisicObj.h"
#include "entities/cEntityKinds.h"

cEntity* cBoard::createEntinityByType(eTypeObjectInLine type) { return cEntityKinds::createChild(type); }

cEntity* cBoard::createLineEntity(const sObjectInLine& object) { return cEntityKinds::createLine(object); }
