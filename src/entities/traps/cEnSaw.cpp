/*
 * Answers a skull's contact by showing frame 1 and reporting the death to the board; kindCounter
 * is set at that moment, so later contacts change nothing.
 */
#include "entities/traps/cEnSaw.h"

#include "entities/cEntityBoard.h"
#include "widgets/cPicture.h"
#include "entities/traps/cTrapKit.h"

cEnSaw::cEnSaw() = default;

void cEnSaw::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!cTrapKit::isSkull(other) || !other->owner || kindCounter != 0) return;
    kindCounter = 1;
    if (picture) picture->setPictureFrame(1);
    if (cEntityBoard* b = cEntityBoard::current()) b->EggDead(other->owner->uniqueId);
}
