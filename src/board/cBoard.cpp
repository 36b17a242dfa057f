/*
 * Sets up and tears down the play screen and its Box2D world, and advances the physics. The
 * constructor leaves the world null, so initScene has to run before stepPhysics can move anything.
 * The destructor frees the world last, after the entities that use it.
 */
#include "board/cBoard.h"

#include "entities/movement/cIdolMove.h"
#include "audio/cMusic.h"
#include "profile/cProfile.h"
#include "engine/Director.h"

sBoardHost cBoard::host_;

cBoard::cBoard() {
    engine::Size visible = engine::Director::getInstance().getVisibleSize();
    if (cProfile* profile = cProfile::m_this)
        visible = engine::Size(float(profile->visibleWidth), float(profile->visibleHeight));
    // Both the cast and the division drop fractions: a width of 1025 gives 512.
    halfWidth = static_cast<int>(visible.width) / 2;
    halfHeight = static_cast<int>(visible.height) / 2;
    zoomScales[0] = zoomScales[1] = 1.f;
    physicsStep = 1.f / 60.f;
    viewRect = engine::Rect(0.f, 0.f, visible.width, visible.height);
}

cBoard::~cBoard() {
    clearAllSndEffect();
    removeAllParticles();
    removeEggParts();
    removeHeadUpPictures();
    if (levelMusic && levelMusic->isPlaying()) levelMusic->Stop();
    delete levelMusic;
    levelMusic = nullptr;

    // The level goes before the world: entities hold bodies and joints of it, records hold
    // the controllers that entities use.
    clearContactList();
    clear_list_idol_for_delete();
    RemoveAllEntityFromLevel();
    clearGameLevelLines();
    delete cubeTemplate.move;
    cubeTemplate.move = nullptr;
    for (sSoundLib& s : musicLib) delete s.music;
    musicLib.clear();
    for (sSoundLib& s : levelSoundLib) delete s.music;
    levelSoundLib.clear();

    if (world) {
        world->SetContactListener(nullptr);
        delete world;
        world = nullptr;
    }
}

void cBoard::initScene() {
    // A repeated call keeps the existing world and its bodies.
    if (world) return;
    world = new b2World(b2Vec2(0.f, -20.f));
    world->SetAllowSleeping(true);
    world->SetContactListener(this);
    world->SetAutoClearForces(true);
}

int cBoard::stepPhysics(float dt) {
    int steps = 0;
    physicsAccumulator += dt;
    // Only whole steps run, and the rest is carried over: from an empty accumulator, a dt of 0.04
    // runs two steps and leaves about 0.0067 s.
    while (physicsAccumulator > physicsStep) {
        if (world) world->Step(physicsStep, 6, 2);
        physicsAccumulator -= physicsStep;
        ++steps;
    }
    return steps;
}
