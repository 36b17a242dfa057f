// Level entities: per-frame driving, links, deferred deletion and removal.
#if __has_include("cEntity.h")
#include <algorithm>

#include "cBoard.h"
#include "cEntity.h"
#include "cGamePhisicObj.h"
#include "cProfile.h"

void cBoard::updateEntinityPos(float dt) {
    for (size_t i = 0; i < levelEntities.size(); ++i) {
        cEntity* e = levelEntities[i];
        const bool on = e->updatePicturePos(viewRect);
        b2Body* body = e->bodyTag.body;
        if (on) {
            e->math_move(dt);
            if (body) {
                const b2Vec2 c = body->GetWorldCenter();
                e->updateZsortPicture(static_cast<int>(kPixelsPerMeter * (c.x + c.y)));
                body->SetSleepingAllowed(false);
                body->SetAwake(true);
            }
            e->stop_phisics_speed(false);
        } else {
            e->always_math_move(dt);
            e->stop_phisics_speed(true);
            if (body) body->SetSleepingAllowed(true);
        }
    }
}

void cBoard::button_run(int linkId, int param) {
    // Index loop: an action may add entities to the level (a dispenser's cube).
    for (size_t i = 0; i < levelEntities.size(); ++i)
        if (levelEntities[i]->linkId == linkId) levelEntities[i]->runAction(param);
}

void cBoard::button_cancell(int linkId) {
    for (size_t i = 0; i < levelEntities.size(); ++i)
        if (levelEntities[i]->linkId == linkId) levelEntities[i]->cancellAction();
}

cEntity* cBoard::FindLevelObject(int linkId) {
    for (cEntity* e : levelEntities)
        if (e->linkId == linkId) return e;
    return nullptr;
}

void cBoard::AddEntityForDeleteFromLevel(cIdol* entity) {
    if (!entity || entity->deleteQueued) return;
    entity->deleteQueued = true;
    idolsToDelete.push_back(entity);
}

void cBoard::ClearIdolPhisicList() {
    for (cIdol* idol : idolsToDelete) {
        if (world) {
            idol->destroy_all_joints(world);
            idol->destroy_all_body(world);
        }
        nodesToDetach.push_back(idol);
        auto it = std::find(levelEntities.begin(), levelEntities.end(), idol);
        if (it != levelEntities.end()) levelEntities.erase(it);
    }
    idolsToDelete.clear();
}

void cBoard::detachPendingNodes() {
    // Detaching releases the parent's reference, the last one of a removed entity.
    std::vector<cIdol*> pending;
    pending.swap(nodesToDetach);
    for (cIdol* idol : pending) idol->removeFromParent();
}

void cBoard::clear_list_idol_for_delete() {
    detachPendingNodes();
    ClearIdolPhisicList();
}

void cBoard::destroyLevelEntities() {
    // An entity still waiting in the deletion queue goes now with the others, so the queue
    // never holds a released entity.
    idolsToDelete.erase(std::remove_if(idolsToDelete.begin(), idolsToDelete.end(),
                                       [this](cIdol* idol) {
                                           return std::find(levelEntities.begin(),
                                                            levelEntities.end(),
                                                            idol) != levelEntities.end();
                                       }),
                        idolsToDelete.end());
    if (world)
        for (cEntity* e : levelEntities) e->destroy_all_joints(world);
    std::vector<cEntity*> entities;
    entities.swap(levelEntities);
    for (cEntity* e : entities) {
        if (world) e->destroy_all_body(world);
        e->removeFromParent();
    }
}

void cBoard::RemoveAllEntityFromLevel() { destroyLevelEntities(); }

void cBoard::mathContactList() {
    // Taken out first: a handler that (wrongly) destroys a body queues an end contact, which
    // must not disturb the walk. Whatever arrives during the dispatch is dropped with it.
    std::vector<sPhisicsContact> begins;
    std::vector<sPhisicsContact> ends;
    begins.swap(beginContacts);
    ends.swap(endContacts);
    for (size_t i = 0; i < begins.size(); ++i)
        mathContactListBeginContact(begins[i].A, begins[i].B, begins[i]);
    for (size_t i = 0; i < ends.size(); ++i) mathContactListEndContact(ends[i].A, ends[i].B, ends[i]);
    clearContactList();
}

void cBoard::mathContactListBeginContact(cGamePhisicObj* A, cGamePhisicObj* B, sPhisicsContact c) {
    if (levelStatus != BoardStatusPlay && levelStatus != BoardStatusWin) return;
    if (!A || !B || !A->owner || !B->owner) return;
    A->owner->beginContact(B, A, c);
    if (B->owner) B->owner->beginContact(A, B, c);
    // A fall too fast kills the player, unless it lands on a sensor or on fixture 202.
    const bool aIsPlayer = A->type == GameObjPlayer;
    if ((aIsPlayer || B->type == GameObjPlayer) && playerSpeed.y < -2404.f) {
        playerSpeed.y = 0.f;
        const cGamePhisicObj* other = aIsPlayer ? B : A;
        if (other->id != 202 && !other->isSensor) {
            if (cProfile::m_this)
                cProfile::m_this->SendStatistic("kivSpeedLife_lev_" + levelDeathKey(), "0");
            EggDead(players.entityId);
        }
    }
}

void cBoard::mathContactListEndContact(cGamePhisicObj* A, cGamePhisicObj* B, sPhisicsContact c) {
    if (levelStatus != BoardStatusPlay && levelStatus != BoardStatusWin) return;
    if (!A || !B || !A->owner || !B->owner) return;
    A->owner->endContact(B, A, c);
    if (B->owner) B->owner->endContact(A, B, c);
}

b2Body* cBoard::playerBody() const {
    return players.player ? players.player->bodyTag.body : nullptr;
}

void cBoard::playerDies() {
    players.alive = false;
    cEntity* player = players.player;
    if (!player) return;
    // The player kind's own death (its dead() operation) runs here once the kind exists.
    player->hidePicture();
    AddEntityForDeleteFromLevel(player);
}
#endif
