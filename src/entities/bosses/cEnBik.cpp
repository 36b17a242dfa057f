/*
 * Runs a boss that charges, drops and rises in turn, and tires after a counted number of drops.
 * statusStep() moves the cycle on, setEnemyStatus() sets gravity, pose and some of the timers, and
 * beginContact() turns it at walls and lets hits through only while it is tired. statusTimer is
 * shared by all of them: a hit shortens the rest, and rise() already loads the time of the next
 * charge. The rage, once set by takeHit(), changes the speed, the timing and the number of drops.
 */
#include "entities/bosses/cEnBik.h"

#include "entities/enemies/cEnBullet.h"
#include "widgets/cPicture.h"
#include "engine/Random.h"

cEnBik::cEnBik() = default;

cEntity* cEnBik::newJointChild(const cEntity*) { return cBossFrame::jointChild(ownKindChild<cEnBik>(), variant); }

void cEnBik::pre_work() {
    cEntity::pre_work();
    if (variant != 0) return;
    prepared = true;
    status = BikWait;
    set_gravity(false);
    pose("st_left");
    life = kLife;
    // Gives 1 to 3. The count is lowered at the end of each drop and tires it only below zero, so
    // 1 means two drops: 1 to 0 rises again, 0 to -1 tires.
    hops = engine::Random::randInt() % 3 + 1;
    enraged = false;
}

void cEnBik::set_gravity(bool on) { cBossFrame::setGravity(getBody(), on); }

void cEnBik::standAnimation() { pose(direction == 1 ? "st_right" : "st_left"); }

// A pose brings its own sub-pictures: they are shown, the rage only once it rages.
void cEnBik::pose(const char* name) {
    showAnimate(name, 0, 0);
    if (!picture) return;
    // This shows the rage picture too, so showRage() must follow to hide it again while the boss
    // is calm.
    for (cPicture* p : picture->pictures) p->showPicture();
    showRage();
}

void cEnBik::showRage() {
    // Index 4 needs at least five sub-pictures; a pose with fewer has no rage to switch.
    if (!picture || picture->pictures.size() < 5) return;
    if (enraged) picture->pictures[4]->showPicture();
    else picture->pictures[4]->hideNowPicture();
}

void cEnBik::setEnemyStatus(int newStatus) {
    status = newStatus;
    switch (newStatus) {
    case BikTired:
        statusTimer = kTiredTime;
        pose(direction == 1 ? "ustal_right" : "ustal_left");
        break;
    case BikDrop:
        statusTimer = kDropTime;
        set_gravity(true);
        break;
    case BikRise:
        set_gravity(false);
        standAnimation();
        break;
    case BikFallOut: cBossFrame::defeat(this, statusTimer, direction == 1, true); break;
    default: break;
    }
}

// Up again: the timer of the next charge starts now.
void cEnBik::rise() {
    setEnemyStatus(BikRise);
    // Set after the status change and left alone during the rise, which ends by height. The charge
    // status sets no timer of its own, so this value is the one it counts down.
    statusTimer = static_cast<float>(engine::Random::randInt() % 8 + 2);
}

void cEnBik::math_move(float& dt) { cBossFrame::step(this, dt, false); }

void cEnBik::always_math_move(float& dt) { cBossFrame::step(this, dt, false); }

void cEnBik::chkTup(float& dt) {
    if (status != BikCharge) return;
    if (cBossFrame::stuck(this, stuckMemory, direction, dt)) status = BikCharge;
}

// The status step, then the eye.
void cEnBik::math_status(float& dt) {
    // Runs once, on the first step, before any pose change has had a chance to set the rage
    // picture.
    if (!dressed) {
        dressed = true;
        showRage();  // placing it showed every sub-picture
    }
    statusStep(dt);
    cBossFrame::lookAtSkull(this, 0, 1, kEyeRadius, 0.f);
}

void cEnBik::statusStep(float dt) {
    b2Body* body = getBody();
    const float v = cBossFrame::speed(kSpeed, dt, life);
    switch (status) {
    case BikWait:
        if (!cBossFrame::skullNear(this)) break;
        cBossFrame::startFight(this, life);
        setEnemyStatus(BikCharge);
        // Needed because entering the charge sets no timer; without it the first charge would use
        // whatever was left there.
        statusTimer = static_cast<float>(engine::Random::randInt() % 8 + 5);
        break;
    case BikCharge: {
        cBossFrame::setFrame(this, 0);
        // Enraged, a speed of 100 becomes 170 and the timer runs twice as fast, so a charge timed
        // at 6 lasts 3.
        const float charge = enraged ? v * kRage : v;
        cBossFrame::setVelocity(body, b2Vec2(direction == 1 ? charge : -charge, 0.f));
        statusTimer -= enraged ? 2.f * dt : dt;
        if (statusTimer < 0.f) setEnemyStatus(BikDrop);
        break;
    }
    case BikDrop:
        statusTimer -= dt;
        if (statusTimer >= 0.f) break;
        --hops;
        if (hops < 0) {
            set_gravity(false);
            setEnemyStatus(BikTired);
            // A calm boss gets 1 to 3 again, an enraged one 4 to 6, which means five to seven
            // drops before the next rest.
            hops = engine::Random::randInt() % 3 + (enraged ? 4 : 1);
        } else {
            rise();
        }
        break;
    case BikRise:
        cBossFrame::setVelocity(body, b2Vec2(0.f, v));
        // pos.y is the height it returns to; the first step above it ends the rise.
        if (cBossFrame::bodyPos(this).y > pos.y) setEnemyStatus(BikCharge);
        break;
    case BikTired:
        statusTimer -= dt;
        if (statusTimer < 0.f) rise();
        break;
    case BikFallOut:
        if (cBossFrame::defeatStep(this, statusTimer, dt)) {
            status = BikGone;
            cBossFrame::openExit();
        }
        break;
    default: break;
    }
}

void cEnBik::takeHit(cGamePhisicObj* hitter) {
    cBossFrame::hit(this, life, hitter);
    cBossFrame::playSound(this, "hit", 1.5f, false);
    // The enraged flag makes this happen once, so the horn does not sound again on later hits.
    if (!enraged && life <= kRageLife) {
        enraged = true;
        cBossFrame::playSound(this, "horn", 4.5f, false);
        showRage();
    }
    if (life < 1) setEnemyStatus(BikFallOut);
    else statusTimer -= 1.f;
}

void cEnBik::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!acting() || !other || !mine || status == BikFallOut || status == BikGone) return;
    if (cBossFrame::isWall(other)) {
        // A wall on the right sends it left and the other way round; contacts of other fixtures
        // leave the direction alone.
        if (mine->id == FixRight) {
            direction = 0;
            pose("st_left");
        } else if (mine->id == FixLeft) {
            direction = 1;
            pose("st_right");
        }
    }
    if (status == BikDrop && mine->id == FixBottom) {
        if (cBossFrame::isWall(other)) {
            // Touching the ground does not end the drop; that is left to the timer in
            // statusStep().
            cBossFrame::quake();
            cBossFrame::playSound(this, "fall", 1.5f, false);
        } else if (cBossFrame::isSkull(other) && !cBossFrame::skullAbove(other, this)) {
            cBossFrame::killSkull(other);
            return;
        }
    }
    if (cBossFrame::isSkull(other)) {
        if (status == BikTired && mine->id == FixBody && cBossFrame::skullAbove(other, this)) {
            // Ends the rest at once: takeHit() lowers the timer to -1, so the next tired step
            // rises. If the hit is the last one, the defeat takes over instead.
            statusTimer = 0.f;
            takeHit(other);
        }
        // Returns whether or not it was a stomp, so the skull is never tested as a bone.
        return;
    }
    if (cEnBullet* bone = cBossFrame::flyingBone(other)) {
        // A bone does harm only during the rest; at other times it is handed to fizzle() and life
        // stays as it was.
        if (status == BikTired) takeHit(other);
        else cBossFrame::fizzle(bone);
    }
}
