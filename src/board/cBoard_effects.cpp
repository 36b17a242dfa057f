// What the board shows and plays around the entities: landing puffs, the player's broken
// pieces, the pieces of a broken fly, explosions, positional sounds.
#include <algorithm>
#include <cmath>

#include "widgets/SpriteUV.h"
#include "board/cBoard.h"
#include "entities/cEntity.h"
#include "entities/cGamePhisicObj.h"
#include "audio/cMusic.h"
#include "widgets/cPicture.h"
#include "profile/cProfile.h"
#include "engine/Random.h"

namespace {

// Runs the board's short-lived effects, most of them as pictures on objectLayer beside a list the
// board walks every frame. A create step fills a list, an update step moves its entries and, for
// puffs, fly pieces and sounds, drops those that have run out. The egg pieces stay until they are
// removed explicitly, because they carry Box2D bodies. Explosions differ again: they reuse
// pictures from a ready pool. Sounds are only queued at first, and updateSndEffect starts, mixes
// and ends them by distance from lastPlayerPos; the same call also drives the fly pieces.
constexpr size_t kMaxParticles = 6;
constexpr float kLandingSpeed = 100.f;  // px/s of vertical speed a landing needs for a puff
constexpr float kSoundFade = 0.1f;      // seconds a positional sound takes to fade out
constexpr float kFlyPieceLife = 10.f;   // seconds a fly piece stays

// Scales (x, y) to length 1, so (3, 4) becomes (0.6, 0.8). The negated test catches a NaN length
// as well as zero, and both give the default vector instead of a division by zero.
engine::Vec2 unit(double x, double y) {
    const double len = std::sqrt(x * x + y * y);
    if (!(len > 0.0)) return engine::Vec2();
    return engine::Vec2(static_cast<float>(x / len), static_cast<float>(y / len));
}

// Clamps before scaling, because converting a float outside 0..255 to uint8_t is undefined. The
// fraction is cut off: 0.5 gives 127.
uint8_t opacityOf(float visible) {
    return static_cast<uint8_t>(std::min(std::max(visible, 0.f), 1.f) * 255.f);
}

void setFade(engine::Sprite* sprite, uint8_t opacity) {
    if (!sprite) return;
    sprite->setOpacityModifyRGB(true);
    sprite->setOpacity(opacity);
}

}  // namespace

// --- landing puffs ---

void cBoard::createParticle(engine::Vec2 position) {
    // A full list drops the new puff; the ones already showing are not replaced.
    if (particleList.size() >= kMaxParticles) return;
    // Only the size of the vertical speed counts, so -150 passes and -60 does not. The caller must
    // get here before playerSpeed.y is zeroed by the landing.
    if (std::fabs(playerSpeed.y) < kLandingSpeed) return;

    sParticleKiv* particle = new sParticleKiv();
    particle->origin = engine::Vec2(position.x, position.y - 44.f);
    const int r1 = engine::Random::randInt() % 100;
    const int r2 = engine::Random::randInt() % 100;
    // The sideways part is a whole number and the upward part is 1, so most puffs leave almost
    // flat: a difference of 3 gives about (0.95, 0.32). Equal draws give straight up.
    particle->direction = unit(r1 - r2, 1.0);
    particle->speed = 50.f;
    particle->acceleration = 0.01f;
    particle->gravity = engine::Vec2(0.f, -1.f);
    particle->floor = 0.f;
    particle->lifetime = 1.3f;
    particle->mode = 1;
    particle->fade = particle->accelerate = particle->clamp = true;

    // Three keys shape the puff: it starts tiny and transparent, is opaque at normal size at 0.3,
    // then thins out while stretching twice as much in width as in height.
    sParticleKeys key;
    key.time = 0.f;
    key.alpha = 0.f;
    key.scale = engine::Vec2(0.1f, 0.1f);
    particle->keys.push_back(key);
    key.time = 0.3f;
    key.alpha = 1.f;
    key.scale = engine::Vec2(1.f, 1.f);
    particle->keys.push_back(key);
    key.time = 1.f;
    key.alpha = 0.f;
    key.scale = engine::Vec2(4.f, 2.f);
    particle->keys.push_back(key);

    cPicture* pic = cPicture::create();
    pic->setPicture(cloudPictures[1]);
    // The base of 16000 is raised by the place on the board: a landing at (300, 200) gives 16000 +
    // 300 + 156 = 16456. Picture and sprite get the same value.
    const float z = 16000.f + position.x + (position.y - 44.f);
    pic->setGlobalZOrder(z);
    if (pic->sprite) pic->sprite->setGlobalZOrder(z);
    pic->showPicture();
    objectLayer->addChild(pic);
    particle->picture = pic;
    particleList.push_back(particle);
}

// Steps each puff and draws it at once, so a puff past its lifetime is still drawn one last time
// before it goes.
void cBoard::updateParticle(float dt) {
    for (size_t i = 0; i < particleList.size(); ++i) {
        sParticleKiv* particle = particleList[i];
        particle->math(dt);
        particle->draw();
        if (particle->time > particle->lifetime) {
            // One removal per frame; the particles after it move on the next frame.
            if (particle->picture) particle->picture->removeFromParent();
            delete particle;
            particleList.erase(particleList.begin() + static_cast<long>(i));
            return;
        }
    }
}

// The list owns the particle records, while the pictures hang on objectLayer. Each picture is
// detached first, since its pointer is lost with the record.
void cBoard::removeAllParticles() {
    for (sParticleKiv* particle : particleList) {
        if (particle->picture) particle->picture->removeFromParent();
        delete particle;
    }
    particleList.clear();
}

// --- the player's broken pieces ---

void cBoard::addEggParts() {
    if (eggPartsLib.empty() || !world) return;
    // Only the first group of the library is used, and each template in it yields one piece.
    for (cEntity* lib : eggPartsLib.front()) {
        cEntity* piece = new cEntity();
        piece->autorelease();
        piece->loadFromEntity(lib);
        objectLayer->addChild(piece);
        piece->showPicture();
        // Position, fixture type and radius are set before create_phisic_obj, so that they are in
        // place when the body is made.
        piece->pos = lastPlayerPos;
        piece->typeFixture = 1;
        piece->radius = 25.f;
        piece->create_phisic_obj(world);
        piece->bodyTag.type = GameObjCommon;

        // The draws are held as doubles, so subtracting two large integers cannot overflow.
        const double r1 = engine::Random::randInt();
        const double r2 = engine::Random::randInt();
        const double r3 = engine::Random::randInt();
        const double r4 = engine::Random::randInt();
        // unit() discards the length, so the factor 10 changes nothing here; only the direction is
        // random.
        const engine::Vec2 dir = unit((r1 - r2) * 10.0, (r3 - r4) * 10.0);
        if (b2Body* body = piece->getBody(); body && body->GetType() == b2_dynamicBody) {
            body->SetAwake(true);
            // Every piece gets an impulse of length 10, or none if both differences were zero.
            // Applied at the centre of mass, it adds no spin, and a lighter piece flies off
            // faster.
            body->ApplyLinearImpulse(b2Vec2(dir.x * 10.f, dir.y * 10.f), body->GetWorldCenter(), true);
        }
        eggParts.push_back(piece);
    }
}

// The body leads and the node follows: metres become pixels and radians become node degrees.
// Pieces without a body are skipped altogether, including their animation step.
void cBoard::updateEggPartsPos(float dt) {
    for (cEntity* piece : eggParts) {
        b2Body* body = piece->getBody();
        if (!body) continue;
        const b2Vec2& o = body->GetPosition();
        const engine::Vec2 at(o.x * kPixelsPerMeter, o.y * kPixelsPerMeter);
        piece->updatePos(at, body->GetAngle() * kRadToNodeDeg);
        piece->updatePicturePos(viewRect);
        piece->math_move(dt);
        // Depth grows with x + y, as for the level entities: a piece at (300, 200) gets 5500.
        const int z = static_cast<int>(at.x + 5000.f + at.y);
        if (piece->picture) {
            if (piece->picture->sprite) piece->picture->sprite->setLocalZOrder(z);
            piece->picture->setLocalZOrder(z);
        }
        piece->setLocalZOrder(z);
    }
}

void cBoard::removeEggParts() {
    std::vector<cEntity*> pieces;
    // The member list is emptied first, so it never holds a piece that is already released.
    pieces.swap(eggParts);
    for (cEntity* piece : pieces) {
        // Bodies go before the node is detached, because detaching may release the last reference
        // to the piece.
        if (world) piece->destroy_all_body(world);
        piece->removeFromParent();
    }
}

// --- the broken fly ---

void cBoard::convertFlyToBroken(cIdol* fly) {
    if (!fly) return;
    for (cIdol* child : fly->children) {
        if (!child || !child->picture) continue;
        cPicture* source = child->picture;
        cPicture* pic = cPicture::create();
        // Each piece gets its own copy of the child's picture and starts from the place and
        // rotation of the child's sprite, so the break begins where the fly was drawn.
        pic->setPicture(source);
        pic->setVisible(true);
        sExplosionParts piece;
        piece.picture = pic;
        if (pic->sprite) {
            pic->sprite->setVisible(true);
            if (source->sprite) {
                piece.position = source->sprite->getPosition();
                piece.rotation = source->sprite->getRotation();
            }
            pic->sprite->setPosition(piece.position);
            pic->sprite->setRotation(piece.rotation);
        }
        pic->showPicture();
        if (pic->sprite) pic->sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));

        const int r1 = engine::Random::randInt() % 50;
        const int r2 = engine::Random::randInt() % 50;
        const int r3 = engine::Random::randInt() % 100;
        // The result has length 1 and leans upwards: draws of 40, 10 and 60 give (0.15, 0.6),
        // scaled to about (0.24, 0.97). updateExplosionPartsPos turns this into pixels.
        piece.velocity = unit((r1 - r2) / 200.0, r3 / 100.0);
        piece.spin = static_cast<float>(engine::Random::randInt() % 200);
        piece.spinDirection = engine::Random::randInt() % 100 < 51 ? -1 : 1;
        piece.moves = piece.rotates = piece.fades = true;
        piece.fadeTime = 2.5f;
        // Age is measured on the status clock and not on a timer of the piece's own, for both the
        // fade and the removal.
        piece.startTime = statusTime;
        objectLayer->addChild(pic);
        explosionParts.push_back(piece);
    }
}

void cBoard::updateExplosionPartsPos(float dt) {
    for (sExplosionParts& piece : explosionParts) {
        // Velocity is in units of 600 px/s, so this pull amounts to 660 px/s². A piece starting at
        // 0.97 upwards peaks after about 0.9 s.
        piece.velocity.y -= 1.1f * dt;
        piece.spin = std::max(piece.spin - 0.01f * dt, 0.f);
        engine::Sprite* sprite = piece.picture ? piece.picture->sprite : nullptr;
        if (piece.moves) {
            piece.position += piece.velocity * (600.f * dt);
            if (sprite) sprite->setPosition(piece.position);
        }
        // The angle is read back from the sprite and built up there; piece.rotation keeps its
        // starting value.
        if (piece.rotates && sprite) sprite->setRotation(sprite->getRotation() + piece.spin * piece.spinDirection * dt);
        if (piece.fades && piece.fadeTime > 0.f) {
            // The status time restarts at every status change: an age below zero counts as a
            // fresh piece rather than one brighter than opaque.
            const float k = std::min(std::max((statusTime - piece.startTime) / piece.fadeTime, 0.f), 1.f);
            // With a fade time of 2.5 s, an age of 1.25 s gives k = 0.5 and opacity 127.
            const uint8_t opacity = opacityOf(1.f - k);
            setFade(sprite, opacity);
            if (!piece.picture->pictures.empty() && piece.picture->pictures.front())
                setFade(piece.picture->pictures.front()->sprite, opacity);
        }
    }
    explosionParts.erase(std::remove_if(explosionParts.begin(), explosionParts.end(),
                                        [this](const sExplosionParts& piece) {
                                            // remove_if tests each piece exactly once, so
                                            // detaching the picture inside the test happens once
                                            // per piece.
                                            if (statusTime - piece.startTime <= kFlyPieceLife) return false;
                                            if (piece.picture) piece.picture->removeFromParent();
                                            return true;
                                        }),
                         explosionParts.end());
}

// --- explosions ---

void cBoard::showExpl(engine::Vec2 position) {
    if (explosionPool.empty()) return;
    const int last = static_cast<int>(explosionPool.size()) - 1;
    // The cursor stops at the pool size: with three pictures it goes 0, 1, 2, 3, and 3 is cut back
    // to index 2.
    cPicture* pic = explosionPool[std::min(explosionCursor, last)];
    pic->pos = position;
    if (pic->sprite) pic->sprite->setPosition(position);
    pic->showPicture();
    // Past the pool the last picture serves every further explosion.
    if (explosionCursor <= last) ++explosionCursor;
}

// --- positional sounds ---

float cBoard::hearingRange() const {
    // Width and height fall back separately to the board's own size when the profile has none. A
    // view of 1280 by 720 gives a range of 2560.
    const cProfile* profile = cProfile::m_this;
    const float w = profile && profile->visibleWidth > 0 ? float(profile->visibleWidth) : float(halfWidth * 2);
    const float h = profile && profile->visibleHeight > 0 ? float(profile->visibleHeight) : float(halfHeight * 2);
    return 2.f * std::max(w, h);
}

// Only queues the sound; updateSndEffect starts it once the player is in range. The length also
// limits looping sounds, and one shorter than the first frame step expires before it can start.
// Returns -1 for an effect without a library.
int cBoard::playSoundEffect(engine::Vec2 position, const sSoundEffect& effect, bool loop, float seconds,
                            bool heardEverywhere) {
    if (effect.libIndex < 0) return -1;
    sSoundVolumeEffect sound;
    sound.handle = ++soundHandleCounter;
    sound.libIndex = effect.libIndex;
    sound.volume = effect.volume;
    sound.position = position;
    sound.remaining = seconds;
    sound.loop = loop;
    sound.everywhere = heardEverywhere;
    activeSounds.push_back(sound);
    return sound.handle;
}

void cBoard::updateSndEffect(float dt) {
    // The fly pieces are moved from here, so this must run every frame even when no sound is
    // active.
    updateExplosionPartsPos(dt);
    const float range = hearingRange();
    const engine::Vec2 listener = lastPlayerPos;
    auto startFade = [](sSoundVolumeEffect& s) {
        s.fading = true;
        s.fadeTimer = kSoundFade;
    };

    for (sSoundVolumeEffect& s : activeSounds) {
        cMusic* lib = getSoundLib(s.libIndex);
        const engine::Vec2 d2 = s.position - listener;
        const float d = std::sqrt(d2.x * d2.x + d2.y * d2.y);
        // Volume falls in a straight line with distance: at 640 of a 2560 range, a sound of volume
        // 0.8 plays at 0.6.
        const float nearVolume = (1.f - d / range) * s.volume;

        // Leaving the range ends a playing sound for good: fading is never cleared here, so coming
        // back does not revive it.
        if (d > range && !s.everywhere && s.playing && !s.fading) startFade(s);
        s.remaining -= dt;
        // Time runs while a sound is still waiting out of range, too. The fading test keeps the
        // fade timer from being reset each frame, which would leave the sound fading forever.
        if (s.remaining < 0.f && !s.fading) startFade(s);

        if (d < range || s.everywhere) {
            if (!s.playing && !s.fading && lib) {
                s.channel = lib->ManualPlay(s.loop);
                // A negative channel means the start failed; playing stays false and the next
                // frame tries again.
                s.playing = s.channel >= 0;
            }
            if (s.playing && lib) lib->Manual_setVolume(s.channel, s.everywhere ? 1.f : nearVolume);
        }

        if (s.fading) {
            s.fadeTimer -= dt;
            if (s.fadeTimer > 0.f) {
                if (s.playing && lib) lib->Manual_setVolume(s.channel, std::min(s.fadeTimer / kSoundFade, nearVolume));
            } else {
                if (lib) lib->ManualStop(s.channel);
                // Clearing playing lets the sweep below drop the entry.
                s.playing = false;
            }
        }
    }

    activeSounds.erase(std::remove_if(activeSounds.begin(), activeSounds.end(),
                                      [](const sSoundVolumeEffect& s) {
                                          // Kept: playing, waiting to start, or fading with time left.
                                          const bool keep = s.playing || !s.fading || s.fadeTimer > 0.f;
                                          return !keep;
                                      }),
                       activeSounds.end());
}

// Cuts the sounds off without a fade.
void cBoard::clearAllSndEffect() {
    for (const sSoundVolumeEffect& s : activeSounds)
        if (cMusic* lib = getSoundLib(s.libIndex)) lib->ManualStop(s.channel);
    activeSounds.clear();
}
