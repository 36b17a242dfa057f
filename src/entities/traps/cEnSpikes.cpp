/*
 * Kills the skull on contact with a deadly fixture and shows the touched frame while contacts
 * last. kindCounter holds the number of open contacts, raised in beginContact and lowered in
 * endContact.
 */
#include "entities/traps/cEnSpikes.h"

#include "entities/cEntityBoard.h"
#include "widgets/cPicture.h"
#include "entities/traps/cTrapKit.h"

cEnSpikes::cEnSpikes() = default;

void cEnSpikes::pre_work() {
    cEntity::pre_work();
    if (kindType == KindTurning && !joints.empty()) cTrapKit::setMotorSpeed(joints[0], kindParam.x);
}

// Joint children are parts of the same spike row, with its setting.
cEntity* cEnSpikes::newJointChild(const cEntity*) {
    cEnSpikes* child = ownKindChild<cEnSpikes>();
    child->kindParam = kindParam;
    return child;
}

void cEnSpikes::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    // Counts before the checks below, because endContact takes one off for each contact, whatever
    // was touched.
    ++kindCounter;
    if (!mine || mine->owner != this) return;
    if (mine->id == kShowFixture && picture) picture->setPictureFrame(1);
    if (!cTrapKit::isSkull(other) || !other->owner) return;
    const bool deadly = kindType == KindStatic ? mine->id == kDeadlyFixture : mine->isSensor;
    if (!deadly) return;
    if (kindType == KindStatic && picture) picture->setPictureFrame(1);
    if (cEntityBoard* b = cEntityBoard::current()) b->EggDead(other->owner->uniqueId);
}

void cEnSpikes::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::endContact(other, mine, contact);
    // With two contacts open, the first to end finds 2 and keeps the frame; the second finds 1 and
    // restores frame 0.
    const int before = kindCounter--;
    if (before <= 1 && picture) picture->setPictureFrame(0);
}
