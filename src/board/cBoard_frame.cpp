// The frame loop: fixed-step physics, contact dispatch, entity driving and the status machine.
#include <cmath>

#include "board/cBoard.h"
#include "entities/player/cEnPlayer.h"
#include "data/cKivConvert.h"
#include "audio/cMusic.h"
#include "profile/cProfile.h"
#include "engine/Random.h"

namespace {

int livesLeft() { return cProfile::m_this ? cProfile::m_this->Life : 0; }

void sendStatistic(const std::string& name) {
    if (cProfile::m_this) cProfile::m_this->SendStatistic(name, "0");
}

}  // namespace

void cBoard::setLevelStatus(eBoardStatus s) {
    switch (s) {
    case BoardStatusNone:
        levelStatus = s;
        break;
    case BoardStatusPause:
        previousStatus = levelStatus;
        levelStatus = s;
        break;
    case BoardStatusResume:
        levelStatus = previousStatus;
        break;
    case BoardStatusPlay:
        levelStatus = s;
        statusTime = 0.f;
        cameraShow = false;
        setMenuButtonActive(true);
        break;
    case BoardStatusDeath:
        levelStatus = s;
        statusTime = 0.f;
        setMenuButtonActive(false);
        break;
    case BoardStatusWin:
    case BoardStatusAfterDeath:
    case BoardStatusIdle:
        levelStatus = s;
        statusTime = 0.f;
        break;
    }
}

void cBoard::update(float dt) {
    engine::Layer::update(dt);
    statusTime += dt;
    if (joystickHeld) joystickHoldTime += dt;
    switch (levelStatus) {
    case BoardStatusPlay: updatePlay(dt); break;
    case BoardStatusWin: updateWin(dt); break;
    case BoardStatusDeath: updateDeath(dt); break;
    case BoardStatusAfterDeath: updateAfterDeath(dt); break;
    default: break;
    }
}

// The player's own step hooks in at the marked places of the sequences below.

void cBoard::updatePlay(float dt) {
    updateSndEffect(dt);
    if (!cameraShow) stepPhysics(dt);
    mathContactList();
    updateEntinityPos(dt);
    updateCurrentPlayerPos(dt);
    samplePlayerSpeed(dt);
    updateParticle(dt);
    updateBacgroundMove(dt);
    detachPendingNodes();
    ClearIdolPhisicList();
    if (livesLeft() <= 0) {
        levelStatus = BoardStatusDeath;
        statusTime = 0.f;
        setMenuButtonActive(false);
    }
}

void cBoard::updateWin(float dt) {
    updateSndEffect(dt);
    stepPhysics(dt);
    updateCurrentPlayerPos(dt);
    mathContactList();
    playerDies();
    detachPendingNodes();
    ClearIdolPhisicList();
    destroyLevelEntities();
    clearContactList();
    clearBackgroundLevel();
    removeAllParticles();
    if (cProfile::m_this) cProfile::m_this->WinLevel();
    if (host_.showLevelComplete) host_.showLevelComplete(this);
    hideHeadUpPictures();
    previousStatus = BoardStatusWin;
    levelStatus = BoardStatusPause;
}

void cBoard::updateDeath(float dt) {
    updateSndEffect(dt);
    stepPhysics(dt);
    updateEntinityPos(dt);
    mathContactList();
    addEggParts();
    playerDies();
    clearContactList();
    detachPendingNodes();
    ClearIdolPhisicList();
    levelStatus = BoardStatusAfterDeath;
    statusTime = 0.f;
}

void cBoard::updateAfterDeath(float dt) {
    updateSndEffect(dt);
    stepPhysics(dt);
    updateEntinityPos(dt);
    mathContactList();
    updateEggPartsPos(dt);
    if (statusTime <= 4.0f) return;
    if (livesLeft() >= 1) {
        if (!chk_show_ads()) {
            RestartLevel();
            return;
        }
        // An interstitial is on screen: pause with the controls put away, then resume at
        // once; the next frame checks again and restarts the level.
        previousStatus = BoardStatusAfterDeath;
        levelStatus = BoardStatusPause;
        game_interface_active(false);
        hideHeadUpPictures();
        setLevelStatus(BoardStatusResume);
        game_interface_active(true);
        show_game_interface_jostik_up(true);
        return;
    }
    previousStatus = BoardStatusAfterDeath;
    levelStatus = BoardStatusPause;
    if (host_.showLifeEnded) host_.showLifeEnded(this);
    game_interface_active(false);
    hideHeadUpPictures();
    sendStatistic("kivEggDie_lev_" + levelDeathKey());
}

void cBoard::samplePlayerSpeed(float dt) {
    speedSampleTimer += dt;
    if (speedSampleTimer <= 0.1f) return;
    b2Body* body = playerBody();
    if (body) {
        const b2Vec2 c = body->GetWorldCenter();
        const engine::Vec2 now(c.x * kPixelsPerMeter, c.y * kPixelsPerMeter);
        playerSpeed.x = std::round((now.x - speedSampleLastPos.x) / speedSampleTimer);
        playerSpeed.y = std::round((now.y - speedSampleLastPos.y) / speedSampleTimer);
        speedSampleLastPos = now;
    }
    speedSampleTimer = 0.f;
}

std::string cBoard::levelDeathKey() const {
    std::string key = cProfile::m_this ? cProfile::m_this->getLevelKey() : std::string("0");
    key += pitStopReached ? "_" + cKivConvert::convert_int_to_txt_string(pitStopNumber) : "_s";
    return key;
}

void cBoard::EggDead(int player) {
    if (levelStatus != BoardStatusPlay) return;
    if (cEnPlayer* egg = currentPlayer()) egg->play_sound_dead();
    levelStatus = BoardStatusDeath;
    statusTime = 0.f;
    setMenuButtonActive(false);
    if (cProfile* profile = cProfile::m_this) {
        profile->minusLife();
        profile->saveProgress();
    }
    updateGoldLife();
    sendStatistic("kivMinusLife_lev_" + levelDeathKey());
}

void cBoard::StartGame() {
    AddLineObjToLevel();
    CreateBackgroundLevel();
    addEgg();
    updateGoldLife();
    ChangeGlobalZoom(false);
}

void cBoard::RestartLevel() {
    hideBossBar();
    clearContactList();
    detachPendingNodes();
    ClearIdolPhisicList();
    removeEggParts();
    destroyLevelEntities();
    clearContactList();
    AddLineObjToLevel();
    addEgg();
    updateGoldLife();
    setLevelMusic(levelMusicName);
    if (pitStopReached) pitstop_run(pitStopNumber);
    levelStatus = BoardStatusPlay;
    statusTime = 0.f;
    cameraShow = false;
    setMenuButtonActive(true);
}

void cBoard::NextLevel() {
    if (cProfile::m_this && cProfile::m_this->NextLevel()) {
        freshWorld();
        loadNewLevel();
        CreateBackgroundLevel();
        AddLineObjToLevel();
        addEgg();
        levelStatus = BoardStatusPlay;
        statusTime = 0.f;
        cameraShow = false;
        setMenuButtonActive(true);
        return;
    }
    levelStatus = BoardStatusIdle;
    statusTime = 0.f;
    if (host_.leaveBoard) host_.leaveBoard(this);
}

// The next level starts as on a new board, so that it plays the same however it is reached
// (from the level menu or through "next"). The won level's bodies are all gone: it gets a
// world of its own (the broad-phase's recycled proxies would order its contacts otherwise),
// a physics clock from zero, no view yet (which entities are on screen in its first frame
// decides which may sleep), and none of the camera offsets the level-complete screen used.
void cBoard::freshWorld() {
    physicsAccumulator = 0.f;
    viewRect = engine::Rect();
    bossBarOffset = 0.f;
    quakeStrength = 0.f;
    if (!world || world->GetBodyCount() > 0) return;
    world->SetContactListener(nullptr);
    delete world;
    world = nullptr;
    initScene();
}

bool cBoard::chk_show_ads() {
    cProfile* profile = cProfile::m_this;
    if (!profile) return false;
    const int before = profile->adCountdown--;
    if (before >= 2) return false;
    profile->adCountdown = 1 + engine::Random::randInt() % 2;
    return host_.showInterstitial ? host_.showInterstitial(this) : false;
}

void cBoard::setLevelMusic(const std::string& name) {
    if (musicLib.empty()) return;
    const sSoundLib* entry = &musicLib.front();
    for (const sSoundLib& s : musicLib)
        if (s.name == name) {
            entry = &s;
            break;
        }
    if (!entry->music) return;
    if (!levelMusic) levelMusic = new cMusic();
    // Another track starts afresh: the one playing is still on its channel, and a music
    // description that is playing does not start again.
    if (levelMusic->file != entry->music->file) levelMusic->channel = -1;
    levelMusic->file = entry->music->file;
    levelMusic->music = entry->music->music;
    levelMusic->loop = entry->music->loop;
    levelMusic->Play();
}
