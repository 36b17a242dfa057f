// The player: creating and re-creating the egg, its per-frame step, teleports, and the small
// operations through which entities reach it.
#include <algorithm>

#include "widgets/SpriteUV.h"
#include "board/cBoard.h"
#include "entities/player/cEnPlayer.h"
#include "entities/cEntity.h"
#include "widgets/cPicture.h"

namespace {

// The egg's collision filter as it is created.
constexpr int kPlayerCategory = 0x0080;
constexpr int kPlayerMask = 0x007C;

// The egg's picture frames: on the ground, in the air after a jump, falling.
constexpr int kFrameGround = 0;
constexpr int kFrameJumped = 1;
constexpr int kFrameFalling = 2;

// A player still standing when a new one is created (a restart without a death) goes at
// once, so there is never more than one egg in the world.
void dropPlayer(cBoard& b) {
    cEntity* old = b.players.player;
    const bool standing = b.players.alive;
    b.players.player = nullptr;
    b.players.alive = false;
    // A player that is no longer alive went through the win or death sequence, which
    // queued it for deletion: it may be gone already, so it is only forgotten.
    if (!old || !standing || old->deleteQueued) return;
    if (cEnPlayer* egg = dynamic_cast<cEnPlayer*>(old)) egg->dead();
    old->deleteQueued = true;
    if (b.world) old->destroy_all_body(b.world);
    b.nodesToDetach.push_back(old);
}

}  // namespace

cEnPlayer* cBoard::currentPlayer() const {
    return players.alive ? dynamic_cast<cEnPlayer*>(players.player) : nullptr;
}

cBoard::sPlayer_data cBoard::create_player(engine::Vec2 position) {
    sPlayer_data data;
    cEntity* lib = nullptr;
    for (const sEntityLib& entry : entityLib)
        if (entry.name == "player") {
            lib = entry.entity;
            break;
        }
    if (!lib && !entityLib.empty()) lib = entityLib.front().entity;
    if (!lib) return data;

    cEnPlayer* player = new cEnPlayer();
    player->autorelease();
    player->loadFromEntity(lib);
    player->pre_work();
    objectLayer->addChild(player);
    player->showPicture();

    player->pos = position;
    player->gameType = GameObjPlayer;
    player->categoryBits = kPlayerCategory;
    player->maskBits = kPlayerMask;
    player->filterGroup = 0;
    if (world) player->create_phisic_obj(world);
    if (b2Body* body = player->getBody()) {
        player->bodyTag.type = GameObjPlayer;
        body->SetSleepingAllowed(false);
        body->SetAwake(true);
    }
    player->updatePos(position, 0.f);

    data.player = player;
    data.entityId = player->uniqueId;
    data.position = position;
    return data;
}

void cBoard::addEgg() {
    const engine::Vec2 at = pitStopReached ? pitStopRespawnPos : levelLine.eggPos;
    if (!pitStopReached) openDoors.clear();
    dropPlayer(*this);
    const sPlayer_data data = create_player(at);
    players = sPlayers();
    players.index = 0;
    if (data.player) {
        players.alive = true;
        players.entityId = data.entityId;
        players.position = data.position;
        players.player = data.player;
        lastPlayerPos = data.player->getPlayerPosForEnemy();
    }
    // The speed sample starts again with the new egg: the last one of the egg before (a fall
    // into a pit, the run onto the exit) would otherwise count as this egg's first landing or
    // fall (puffs drawn from the random generator, a fall death).
    speedSampleTimer = 0.f;
    playerSpeed = engine::Vec2();
    speedSampleLastPos = at;
    if (data.player)
        if (b2Body* body = data.player->getBody()) {
            const b2Vec2 c = body->GetWorldCenter();
            speedSampleLastPos = engine::Vec2(c.x * kPixelsPerMeter, c.y * kPixelsPerMeter);
        }
    restoreAtRespawn();
}

void cBoard::updateCurrentPlayerPos(float dt) {
    cEnPlayer* player = currentPlayer();
    if (!player) return;
    b2Body* body = player->getBody();
    if (!body) return;
    const b2Vec2& origin = body->GetPosition();
    player->updatePos(engine::Vec2(origin.x * kPixelsPerMeter, origin.y * kPixelsPerMeter),
                      body->GetAngle() * kRadToNodeDeg);
    player->updatePicturePos(viewRect);
    player->math_move(dt);

    // The player's own body may have been replaced or parked by the step above.
    body = player->getBody();
    if (!body) return;
    const b2Vec2 c = body->GetWorldCenter();
    const float z = 5000.f + kPixelsPerMeter * (c.x + c.y);
    if (player->picture) {
        if (player->picture->sprite) player->picture->sprite->setGlobalZOrder(z);
        player->picture->setGlobalZOrder(z);
    }
    player->setGlobalZOrder(z);
    player->updateZsortPicture(static_cast<int>(z));

    if (!player->picture) return;
    if (players.groundContacts >= 1) {
        player->picture->setPictureFrame(kFrameGround);
    } else if (players.airJump) {
        const float since = statusTime - players.lastGroundTime;
        if (since > 0.5f) player->picture->setPictureFrame(kFrameJumped);
        if (since > 2.0f) players.airJump = false;
    } else {
        player->picture->setPictureFrame(kFrameFalling);
    }
}

void cBoard::teleport_player(int index, engine::Vec2 position) {
    if (!players.alive || !players.getPlayer(index)) return;
    cEnPlayer* player = currentPlayer();
    b2Body* body = player ? player->getBody() : nullptr;
    if (!body) return;
    body->SetTransform(b2Vec2(position.x * kMeterPerPixel, position.y * kMeterPerPixel), body->GetAngle());
    players.position = position;
    // The jump is not a speed: the fall-death check measures from here.
    speedSampleLastPos = position;
}

engine::Vec2 cBoard::getLastPlayerPos() {
    if (cEnPlayer* player = currentPlayer()) return player->getPlayerPosForEnemy();
    return lastPlayerPos;
}

void cBoard::showEgg(bool show) {
    cEnPlayer* player = dynamic_cast<cEnPlayer*>(players.player);
    if (!player) return;
    if (player->picture) player->picture->setVisible(show);
    player->captive = !show;
}

void cBoard::setPlayerStatus(eEnPlayerStatus status) {
    if (cEnPlayer* player = dynamic_cast<cEnPlayer*>(players.player)) player->setEnemyStatus(status);
}

void cBoard::setPlayerJump() {
    if (cEnPlayer* player = dynamic_cast<cEnPlayer*>(players.player)) player->jump();
}
