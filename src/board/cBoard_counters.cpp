// The board's bookkeeping of the player's progress in a level: the head-up counters, gold
// into lives, bones and wings, pit stops and what a restart there restores, the open doors,
// the run-time factories, the boss life bar and their analytics events.
#include <algorithm>

#include "widgets/SpriteUV.h"
#include "board/cBoard.h"
#include "entities/enemies/cEnBullet.h"
#include "entities/cEntity.h"
#include "data/cKivConvert.h"
#include "widgets/cPicture.h"
#include "profile/cProfile.h"
#include "widgets/cProgressBar.h"
#include "widgets/cPathLabelTTF.h"
#include "widgets/cText.h"
#include "data/eTextId.h"
#include "engine/LabelBMFont.h"

namespace {

constexpr int kGoldPerLife = 100;
constexpr float kHudLifeZ = 20000000.f;

// A counter reads "3x" in the right-hand layout and "x3" in the left-hand one; "Full" stands
// alone.
void writeCounter(cPicture* pic, const std::string& value, bool full, bool right) {
    if (!pic || !pic->text) return;
    if (full) {
        pic->text->setText(pic->text->localizedWords(TextFull, "Full"));
        pic->text->setPlusText(std::string());
    } else if (right) {
        pic->text->setText(value);
        pic->text->setPlusText(std::string("x"));
    } else {
        pic->text->setText(std::string("x"));
        pic->text->setPlusText(value);
    }
}

std::string number(int n) { return cKivConvert::convert_int_to_txt_string(n); }

}  // namespace

// --- counters ---

void cBoard::updateGoldLife() {
    cProfile* profile = cProfile::m_this;
    if (!profile) return;
    const bool right = profile->isLeftRightEnable();
    writeCounter(picStarToLife, number(profile->LevelGold), false, right);
    writeCounter(picLife, number(profile->Life), false, right);
    if (picLife) {
        picLife->setGlobalZOrder(kHudLifeZ);
        if (picLife->sprite) picLife->sprite->setGlobalZOrder(kHudLifeZ);
        if (cText* t = picLife->text) {
            t->zSort = kHudLifeZ;
            t->setGlobalZOrder(kHudLifeZ);
            if (t->ttfLabel) t->ttfLabel->setPathGlobalZOrder(kHudLifeZ);
            if (t->fntLabel) t->fntLabel->setGlobalZOrder(kHudLifeZ);
        }
    }
    writeCounter(picBone, number(profile->levelBones), profile->levelBones > 9, right);
    writeCounter(picWings, number(profile->levelWings), profile->levelWings > 9, right);

    if (actionSet == 0 && picFire) picFire->setPictureFrame(profile->levelBones < 1 ? 1 : 0);
    if (actionSet == 2 && picFly) picFly->setPictureFrame(profile->levelWings < 1 ? 1 : 0);
}

void cBoard::AddGoldFromLevel(cIdol*) {
    cProfile* profile = cProfile::m_this;
    if (!profile) return;
    profile->plusGold(1);
    if (profile->LevelGold >= kGoldPerLife) {
        if (picLife) picLife->timeline.startPlay();
        sSoundEffect addLife;
        addLife.name = "add_life";
        addLife.libName = "add_life";
        addLife.libIndex = findSoundLibIndex("add_life");
        playSoundEffect(engine::Vec2(0.f, 0.f), addLife, false, 2.5f, true);
        profile->pluslife(1);
        profile->LevelGold -= kGoldPerLife;
        profile->saveProgress();
    }
    updateGoldLife();
}

void cBoard::AddBoneFromLevel() {
    if (cProfile::m_this) cProfile::m_this->plusBone(1);
    updateGoldLife();
}

void cBoard::AddWingsFromLevel() {
    if (cProfile::m_this) cProfile::m_this->plusWings(1);
    updateGoldLife();
}

// --- pit stops ---

std::string cBoard::levelSuffix() const {
    const cProfile* profile = cProfile::m_this;
    return profile ? profile->getLevelKey() : cProfile::levelKey(0, 0);
}

void cBoard::pitstop_run(int linkId) {
    for (size_t i = 0; i < levelEntities.size(); ++i) {
        cEntity* entity = levelEntities[i];
        if (entity->linkId != linkId) continue;
        if (pitStopReached && pitStopNumber == linkId) return;
        // The state goes first: the pit stop's own action may report the pit stop again.
        pitStopReached = true;
        pitStopNumber = linkId;
        takeStockSnapshot();
        pitStopRespawnPos = entity->kindParam;
        entity->runAction(0);
        if (cProfile::m_this)
            cProfile::m_this->SendStatistic("kivPitStop_lev_" + levelSuffix() + "_" + number(linkId), "0");
        return;
    }
}

void cBoard::takeStockSnapshot() {
    const cProfile* profile = cProfile::m_this;
    bonesSnapshot = profile ? profile->levelBones : 0;
    wingsSnapshot = profile ? profile->levelWings : 0;
}

void cBoard::restoreAtRespawn() {
    if (pitStopReached) {
        // Index loops: a door's action may add entities or doors.
        for (size_t d = 0; d < openDoors.size(); ++d) {
            const int id = openDoors[d];
            if (id == -1) continue;  // a door closed again
            for (size_t i = 0; i < levelEntities.size(); ++i)
                if (levelEntities[i]->linkId == id) levelEntities[i]->runAction(0);
        }
    } else {
        openDoors.clear();
    }
    if (cProfile* profile = cProfile::m_this) {
        profile->levelBones = bonesSnapshot;
        profile->levelWings = wingsSnapshot;
    }
}

// --- doors ---

void cBoard::door_open(int id) {
    if (!door_is_open(id)) openDoors.push_back(id);
}

void cBoard::door_close(int id) {
    auto it = std::find(openDoors.begin(), openDoors.end(), id);
    if (it != openDoors.end()) *it = -1;
}

bool cBoard::door_is_open(int id) const {
    return std::find(openDoors.begin(), openDoors.end(), id) != openDoors.end();
}

// --- factories ---

namespace {

// A run-time object: no movement controller and a link id that no level uses, so that
// links and pit stops never reach it.
sObjectInLine factoryRecord(engine::Vec2 position, const std::string& name, eTypeObjectInLine type,
                            int kind) {
    sObjectInLine record;
    record.type = type;
    record.name = name;
    record.kindType = kind;
    record.startPos = position;
    record.reservePos = engine::Vec2();
    record.move = nullptr;
    record.linkId = -1;
    return record;
}

}  // namespace

// A shot takes its speed and facing before its pre_work runs again (which chooses the
// flight and its picture); the spin is given afterwards, since pre_work clears it for bullets
// placed by the level.
void cBoard::create_bullet(engine::Vec2 position, const std::string& name, int kind, int speed,
                           bool spin, bool left) {
    cEntity* entity = addLineObjectToGame(factoryRecord(position, name, LineBullet, kind), false, 0.f);
    cEnBullet* bullet = dynamic_cast<cEnBullet*>(entity);
    if (!bullet) return;
    bullet->speed = speed;
    bullet->facingRight = left ? 0 : 1;
    bullet->pre_work();
    bullet->spin = spin;
}

void cBoard::create_bullet_dir(engine::Vec2 position, const std::string& name, int kind, int speed,
                               b2Vec2 direction) {
    cEntity* entity = addLineObjectToGame(factoryRecord(position, name, LineBullet, kind), false, 0.f);
    cEnBullet* bullet = dynamic_cast<cEnBullet*>(entity);
    if (!bullet) return;
    bullet->direction = direction;
    bullet->speed = speed;
    bullet->pre_work();
    bullet->spin = false;
}

void cBoard::create_player_fire(engine::Vec2 position, const std::string& name, int kind, int speed,
                                bool spin, bool left) {
    cEntity* entity = addLineObjectToGame(factoryRecord(position, name, LinePlayerBullet, kind), false, 0.f);
    cEnBullet* bullet = dynamic_cast<cEnBullet*>(entity);
    if (!bullet) return;
    bullet->spin = spin;
    bullet->speed = speed;
    bullet->facingRight = left ? 0 : 1;
}

cEntity* cBoard::create_object_in_world(engine::Vec2 position, const std::string& name, eTypeObjectInLine type,
                                        int kind, bool withAngle, float angle) {
    return addLineObjectToGame(factoryRecord(position, name, type, kind), withAngle, angle);
}

cEntity* cBoard::create_cube(engine::Vec2 position, int linkId) {
    // The template keeps these values; every cube shares its movement controller.
    cubeTemplate.kindType = 1;
    cubeTemplate.linkId = linkId;
    cubeTemplate.startPos = position;
    return addLineObjectToGame(cubeTemplate, false, 0.f);
}

// --- boss bar ---

void cBoard::BossStart() {
    const cProfile* profile = cProfile::m_this;
    if (cProfile::m_this)
        cProfile::m_this->SendStatistic(
            "kivBoss_Start_" + number(profile->curWorld) + "_" + number(profile->curLevel), "0");
    bossBarActive = true;
    if (bossBar) bossBar->showPicture();
}

void cBoard::BossSetMaxLife(int n) {
    if (bossBar) bossBar->max = static_cast<float>(n);
}

void cBoard::BossUpdateLife(int v) {
    if (bossBar) bossBar->setVal(static_cast<float>(v));
}

void cBoard::BossEnd() {
    // Music a boss switched to gives way to the level's; the camera keeps its boss offset.
    setLevelMusic(levelMusicName);
    if (bossBar) bossBar->hidePicture();
}
