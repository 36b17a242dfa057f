#include "cEnSpikes.h"

#include "cBoard.h"
#include "cPicture.h"
#include "cTrapKit.h"

cEnSpikes::cEnSpikes() = default;

void cEnSpikes::pre_work() {
    cEntity::pre_work();
    if (kindType == KindTurning && !joints.empty()) cTrapKit::setMotorSpeed(joints[0], kindParam.x);
}

void cEnSpikes::createJointsFromEntity(cEntity* lib) {
    if (!lib) return;
    children.clear();
    for (cIdol* source : lib->children) {
        cEntity* from = dynamic_cast<cEntity*>(source);
        if (!from) continue;
        cEnSpikes* child = new cEnSpikes();
        child->autorelease();
        child->gameType = gameType;
        child->linkId = -1;
        child->kindType = kindType;
        child->kindParam = kindParam;
        addChild(child);
        children.push_back(child);
        child->loadFromEntity(from);
    }
}

void cEnSpikes::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    ++kindCounter;
    if (!mine || mine->owner != this) return;
    if (mine->id == kShowFixture && picture) picture->setPictureFrame(1);
    if (!cTrapKit::isSkull(other) || !other->owner) return;
    const bool deadly = kindType == KindStatic ? mine->id == kDeadlyFixture : mine->isSensor;
    if (!deadly) return;
    if (kindType == KindStatic && picture) picture->setPictureFrame(1);
    if (cBoard* b = cTrapKit::board()) b->EggDead(other->owner->uniqueId);
}

void cEnSpikes::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::endContact(other, mine, contact);
    const int before = kindCounter--;
    if (before <= 1 && picture) picture->setPictureFrame(0);
}
