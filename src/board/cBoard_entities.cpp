// Level entities: per-frame driving, links, deferred deletion and removal.
#include <algorithm>
#include <cmath>

#include "board/cBoard.h"
#include "entities/player/cEnPlayer.h"
#include "entities/cEntity.h"
#include "entities/cGamePhisicObj.h"
#include "board/cBoardXml.h"
#include "entities/movement/cIdolMove.h"
#include "widgets/cPicture.h"
#include "profile/cProfile.h"
#include "widgets/SpriteUV.h"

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
    if (!A || !B) return;
    // A contact also ends when one side's bodies are destroyed (a box smashed, a coin taken):
    // that side has no owner any more, but the other one still has to hear the end, or it
    // keeps counting a contact that is gone (the egg went on jumping off a smashed box in
    // mid-air). The tags themselves live until their entity is detached, after this dispatch.
    if (A->owner) A->owner->endContact(B, A, c);
    if (B->owner) B->owner->endContact(A, B, c);
}

b2Body* cBoard::playerBody() const {
    return players.player ? players.player->bodyTag.body : nullptr;
}

void cBoard::playerDies() {
    players.alive = false;
    cEntity* player = players.player;
    if (!player) return;
    if (cEnPlayer* egg = dynamic_cast<cEnPlayer*>(player)) egg->dead();
    player->hidePicture();
    AddEntityForDeleteFromLevel(player);
    // The entity is released once detached: the record must not keep pointing at it.
    players.player = nullptr;
}

// --- libraries of entities ---

namespace {

// A description needs its picture and its settings; others are not loaded.
bool isEntityDescription(cXmlNode* element) {
    pugi::xml_node n = element->getXmlNode();
    return n.child("Entity_pic") && n.child("EntitySetting");
}

// A hidden library entity read from `element`, added to `layer`; null when the element is
// not an entity description.
cEntity* loadLibraryEntity(cXmlNode* element, engine::Node* layer, const std::vector<sSoundEffect>& sounds) {
    if (!isEntityDescription(element)) return nullptr;
    cEntity* entity = new cEntity();
    entity->autorelease();
    entity->sounds = sounds;
    entity->loadFromXML(element, false);
    if (entity->picture) entity->picture->hideNowPicture();
    // A template is never drawn, joint children and extra pictures included.
    entity->setVisible(false);
    layer->addChild(entity);
    return entity;
}

}  // namespace

void cBoard::readEntityLists(cXmlNode* board) {
    if (cBoardXml::Elem eggs{board ? board->getElem("LibEggs") : nullptr})
        cBoardXml::forEachChild(eggs.get(), [this](cXmlNode* child) {
            if (cEntity* e = loadLibraryEntity(child, objectLayer, {})) eggLib.push_back(e);
        });
    if (cBoardXml::Elem parts{board ? board->getElem("LibEggsParts") : nullptr})
        cBoardXml::forEachChild(parts.get(), [this](cXmlNode* group) {
            std::vector<cEntity*> pieces;
            cBoardXml::forEachChild(group, [this, &pieces](cXmlNode* child) {
                if (cEntity* e = loadLibraryEntity(child, objectLayer, {})) pieces.push_back(e);
            });
            eggPartsLib.push_back(pieces);
        });
}

void cBoard::readLibTemplate(cXmlNode* element) {
    std::vector<sSoundEffect> sounds;
    if (cBoardXml::Elem snd{element->getElem("SndLib")}) {
        cBoardXml::forEachChild(snd.get(), [this, &sounds](cXmlNode* child) {
            sSoundEffect effect;
            child->getAtribute(effect.name, "Name");
            child->getAtribute(effect.libName, "Lib");
            effect.volume = 1.0f;
            child->getAtribute(effect.volume, "Volume");
            effect.libIndex = findSoundLibIndex(effect.libName);
            sounds.push_back(effect);
        });
    }
    cEntity* entity = loadLibraryEntity(element, objectLayer, sounds);
    if (!entity) return;
    sEntityLib entry;
    entry.entity = entity;
    element->getAtribute(entry.name, "Name");
    entityLib.push_back(entry);
}

void cBoard::clearGameLib() {
    for (sEntityLib& lib : entityLib)
        if (lib.entity) lib.entity->removeFromParent();
    entityLib.clear();
}

void cBoard::clearGameLevelLines() {
    for (sObjectInLine& object : levelLine.objects) {
        if (!object.move) continue;
        // An entity still in the level must not keep a controller that is going away.
        for (cEntity* e : levelEntities)
            if (e->move == object.move) e->move = nullptr;
        delete object.move;
        object.move = nullptr;
    }
    levelLine.objects.clear();
}

cEntity* cBoard::addLineObjectToGame(sObjectInLine object, bool withAngle, float angle) {
    cEntity* entity = createLineEntity(object);
    if (!entity) return nullptr;
    cEntity* lib = nullptr;
    for (const sEntityLib& entry : entityLib)
        if (entry.name == object.name) {
            lib = entry.entity;
            break;
        }
    if (!lib) return nullptr;  // the new entity goes with the autorelease pool
    // Box2D takes no body at a position or angle that is not a finite number.
    const engine::Vec2 at = lib->pos + object.startPos;
    const float startAngle = withAngle ? angle : lib->angle;
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(startAngle)) return nullptr;
    entity->loadFromEntity(lib);
    levelEntities.push_back(entity);
    objectLayer->addChild(entity);
    entity->setMove(object.move);
    entity->pos.x += object.startPos.x;
    entity->pos.y += object.startPos.y;
    if (withAngle) entity->angle = angle;
    if (world) entity->create_phisic_obj(world);
    if (entity->picture && entity->picture->sprite)
        entity->picture->sprite->setLocalZOrder(
            static_cast<int>(5000.f + object.startPos.x + object.startPos.y));
    entity->pre_work();
    entity->showPicture();
    return entity;
}
