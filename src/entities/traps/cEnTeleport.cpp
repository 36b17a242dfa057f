/*
 * Runs a pad that acts either when the skull touches its pad fixture or when its link calls
 * runAction. Both ways go through setBusy, and both are refused until countBusy has run the timer
 * below zero, so one use cannot set off the next.
 */
#include "entities/traps/cEnTeleport.h"

#include "entities/cEntityBoard.h"
#include "entities/player/cEnPlayer.h"
#include "widgets/cPicture.h"
#include "entities/traps/cTrapKit.h"

cEnTeleport::cEnTeleport() = default;

void cEnTeleport::pre_work() {
    cEntity::pre_work();
    busy = false;
    busyTimer = 0.f;
    useCounter = 0;
    fallDetectEnabled = true;
    fallRearmTime = 0.1f;
    fallRearmTimer = 0.1f;
}

void cEnTeleport::fall_detect() { cTrapKit::playSound(this, "fall", 1.5f, false); }

void cEnTeleport::countBusy(float dt) {
    busyTimer -= dt;
    if (busyTimer < 0.f) busy = false;
}

void cEnTeleport::setBusy() {
    busy = true;
    busyTimer = kBusyTime;
}

void cEnTeleport::hideMarkers() {
    if (!picture) return;
    const size_t n = picture->pictures.size();
    // Hides the last two pictures: with five, numbers 3 and 4. With fewer than two the loop starts
    // at 0, since n - 2 would wrap round in an unsigned type.
    for (size_t i = n >= 2 ? n - 2 : 0; i < n; ++i)
        if (cPicture* p = picture->pictures[i]) p->hideNowPicture();
}

void cEnTeleport::math_move(float& dt) {
    countBusy(dt);
    hideMarkers();
    cEntity::math_move(dt);
}

void cEnTeleport::always_math_move(float& dt) { countBusy(dt); }

void cEnTeleport::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (busy || !cTrapKit::isSkull(other) || !mine || mine->owner != this || mine->id != kPadFixture) return;
    setBusy();
    ++useCounter;
    cEntityBoard* b = cEntityBoard::current();
    if (!b) return;
    if (linkId == kExitLink) {
        // The busy time ends after a second, so useCounter is what keeps a second touch from
        // winning the level again.
        if (useCounter == 1) b->winLevel();
    } else if (linkId == kTeleportLink) {
        cTrapKit::playSound(this, "tel", 1.5f, true);
        b->teleport_player(0, kindParam);
    } else {
        const int link = kindParam.x == 1.f ? static_cast<int>(kindParam.y) : linkId;
        b->button_run(link, 0);
    }
}

void cEnTeleport::runAction(int param) {
    cEntity::runAction(param);
    if (busy) return;
    // Comes before the teleport, so the skull landing on this pad finds it busy and does not set
    // it off.
    setBusy();
    cEntityBoard* b = cEntityBoard::current();
    if (!b) return;
    b->teleport_player(0, cTrapKit::centrePixels(this));
    cTrapKit::playSound(this, "tel", 1.5f, true);
    if (cEnPlayer* skull = b->currentPlayer()) {
        skull->egg_jump_jostik();
        if (picture) picture->timeline.startPlay();
    }
}
