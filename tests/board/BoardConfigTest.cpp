// "xml/board.xml": layers, libraries, head-up pictures, explosion pool, clouds, egg libraries,
// and what the destructor takes away.
#include <algorithm>

#include "BoardFixture.h"
#include "widgets/SpriteUV.h"
#include "audio/cMusic.h"
#include "widgets/cPicture.h"
#include "widgets/cProgressBar.h"

using namespace boardtest;

namespace {

class BoardConfig : public BoardFixture {};

// A picture without a sprite gives (-1, -1), which matches none of the expected positions, so the
// check fails with a message instead of dereferencing null.
engine::Vec2 spritePos(cPicture* p) { return p->sprite ? p->sprite->getPosition() : engine::Vec2(-1, -1); }

}  // namespace

TEST_F(BoardConfig, LayersHangInTheirOrder) {
    EXPECT_EQ(board->getGlobalZOrder(), 10.f);
    ASSERT_EQ(board->parallaxLayer->getParent(), board);
    ASSERT_EQ(board->worldLayer->getParent(), board);
    // Objects hang below the world layer, not beside it, so moving or scaling the world layer
    // carries them along while the parallax layer stays independent.
    ASSERT_EQ(board->objectLayer->getParent(), board->worldLayer);
    EXPECT_EQ(board->parallaxLayer->getLocalZOrder(), 0);
    EXPECT_EQ(board->worldLayer->getLocalZOrder(), 1);
    EXPECT_EQ(board->objectLayer->getLocalZOrder(), 1);
    for (engine::Layer* l : {board->parallaxLayer, board->worldLayer, board->objectLayer}) {
        EXPECT_EQ(l->getGlobalZOrder(), 1.f);
        EXPECT_EQ(l->getAnchorPoint(), engine::Vec2(0.f, 0.f));
    }
    EXPECT_TRUE(board->isScheduled());
    EXPECT_TRUE(board->touchEnabled);
    EXPECT_EQ(cBoard::m_this, board);
    // Half of the 1334 x 750 test screen.
    EXPECT_EQ(board->halfWidth, 667);
    EXPECT_EQ(board->halfHeight, 375);
}

TEST_F(BoardConfig, MusicAndParallaxLibraries) {
    ASSERT_EQ(board->musicLib.size(), 2u);
    EXPECT_EQ(board->musicLib[0].name, "forest");
    EXPECT_EQ(board->musicLib[1].name, "cave");
    EXPECT_EQ(board->musicLib[0].music->file, "sounds/thud.wav");
    EXPECT_TRUE(board->musicLib[0].music->loop);
    EXPECT_FALSE(board->musicLib[1].music->loop);

    ASSERT_EQ(board->parallaxLib.size(), 2u);
    EXPECT_EQ(board->parallaxLib[0].name, "hills");
    ASSERT_EQ(board->parallaxLib[0].layers.size(), 2u);
    EXPECT_EQ(board->parallaxLib[0].layers[1].dir, engine::Vec2(1.f, 0.f));
    EXPECT_EQ(board->parallaxLib[0].layers[1].speed, engine::Vec2(0.25f, 0.1f));
    cPicture* layer = board->parallaxLib[0].layers[0].picture;
    // The layer picture is marked as deferred and hangs on the board itself, not on the parallax
    // layer.
    EXPECT_TRUE(layer->deferred);
    EXPECT_EQ(layer->getParent(), board);
    // A library entry with no layers is still kept under its name.
    EXPECT_TRUE(board->parallaxLib[1].layers.empty());
}

TEST_F(BoardConfig, HeadUpPicturesFollowTheScreenSize) {
    struct Case {
        const char* name;
        cPicture* cBoard::*member;
        engine::Vec2 at;
        bool swallows;
    };
    // W = 1334, H = 750; the counters' file positions are raised by H.
    const Case cases[] = {
        {"MenuButton", &cBoard::picMenuButton, {1234, 670}, true},
        {"MenuButtonRotate", &cBoard::picMenuButtonRotate, {934, 670}, true},
        {"Life", &cBoard::picLife, {120, 700}, false},
        {"StarToLife", &cBoard::picStarToLife, {200, 700}, false},
        {"Bone", &cBoard::picBone, {300, 690}, false},
        {"Wings", &cBoard::picWings, {400, 680}, false},
        {"Jostik", &cBoard::picJostik, {150, 150}, false},
        {"Jump", &cBoard::picJump, {1184, 130}, false},
        {"Fire", &cBoard::picFire, {1184, 370}, true},
        {"Ghost", &cBoard::picGhost, {1184, 370}, true},
        {"Change", &cBoard::picChange, {884, 130}, true},
        {"Fly", &cBoard::picFly, {1184, 370}, true},
    };
    // The table holds pointers to members, so one loop can check each picture by its field; a
    // picture stored in the wrong field fails under the name traced here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cPicture* p = board->*c.member;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getParent(), hud);
        EXPECT_EQ(spritePos(p), c.at);
        // The picture's own `pos` has to agree with the sprite's position, as both are adjusted to
        // the screen size.
        EXPECT_EQ(p->pos, c.at);
        EXPECT_EQ(p->swallowTouches, c.swallows);
        EXPECT_EQ(p->sprite->getGlobalZOrder(), 200000.f);
    }
    EXPECT_EQ(board->picLife->getLocalZOrder(), 5);
    EXPECT_EQ(board->picLife->getGlobalZOrder(), 200000.f);
    // The picture node and its sprite carry separate global orders: this node stays at 0 although
    // its sprite is at 200000. The nested picture is at 201000 and so is drawn above it.
    EXPECT_EQ(board->picStarToLife->getGlobalZOrder(), 0.f);
    ASSERT_EQ(board->picStarToLife->pictures.size(), 1u);
    EXPECT_EQ(board->picStarToLife->pictures[0]->sprite->getGlobalZOrder(), 201000.f);
    // Ghost, Fly and Fire share the spot (1184, 370), so two of them must start hidden; Fire is
    // the one shown.
    EXPECT_EQ(board->picGhost->showState, ShowStateHidden);
    EXPECT_EQ(board->picFly->showState, ShowStateHidden);
    EXPECT_EQ(board->picFire->showState, ShowStateShown);
    EXPECT_TRUE(board->picJostik->clickAnyWhere);
    EXPECT_TRUE(board->picJostik->repeatWhilePressed);
    EXPECT_EQ(board->picJostik->touchRect, engine::Rect(0, 0, 500, 700));
    EXPECT_TRUE(board->picJump->clickAnyWhere);
    EXPECT_TRUE(board->picJump->repeatWhilePressed);
}

TEST_F(BoardConfig, AddOnMenuStartsClosedWithItsButtonsInside) {
    cPicture* menu = board->picMenuAdd;
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->showEndPos.x, 1234.f);
    EXPECT_EQ(menu->showBeginPos.x, 1234.f);
    EXPECT_EQ(menu->showEndPos.y, 670.f);  // raised by H - 80 (the file gives none: 0)
    for (cPicture* b : {board->picButtonLR, board->picButtonSound, board->picButtonMusic, board->picButtonExit}) {
        // The buttons are children of the menu's sprite, not of the root, so they move with the
        // menu. Their order of 205000 puts them above the head-up pictures at 200000.
        EXPECT_EQ(b->getParent(), menu->sprite);
        EXPECT_EQ(b->sprite->getGlobalZOrder(), 205000.f);
    }
    EXPECT_EQ(board->picButtonLR->showState, ShowStateHidden);
    EXPECT_TRUE(board->picButtonSound->swallowTouches);
    EXPECT_TRUE(board->picButtonMusic->swallowTouches);
    EXPECT_FALSE(board->picButtonExit->swallowTouches);
}

TEST_F(BoardConfig, ExplosionPoolCloudsAndEggLibraries) {
    ASSERT_EQ(board->explosionPool.size(), 6u);
    EXPECT_EQ(board->explosionCursor, 0);
    for (cPicture* p : board->explosionPool) {
        // The pooled explosions hang on the object layer, so they share the coordinates of the
        // level's objects, and wait hidden until used.
        EXPECT_EQ(p->getParent(), board->objectLayer);
        EXPECT_EQ(p->showState, ShowStateHidden);
        EXPECT_EQ(p->textureFile, "textures/hud.png");
    }
    // Both clouds are the first "cloud" element.
    for (cPicture* c : board->cloudPictures) {
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->isVisible());
        EXPECT_EQ(c->getParent(), board);
        EXPECT_EQ(c->pos, engine::Vec2(1.f, 2.f));
        EXPECT_EQ(c->textureFile, "textures/sky.png");
    }
    ASSERT_EQ(board->eggLib.size(), 1u);  // the element without a description is not loaded
    EXPECT_EQ(board->eggLib[0]->getParent(), board->objectLayer);
    ASSERT_EQ(board->eggPartsLib.size(), 2u);
    // Each library entry is a group of parts, here one of two and one of one.
    EXPECT_EQ(board->eggPartsLib[0].size(), 2u);
    EXPECT_EQ(board->eggPartsLib[1].size(), 1u);
    EXPECT_FLOAT_EQ(board->eggPartsLib[0][1]->radius, 5.f);
    for (cEntity* e : board->eggPartsLib[0]) EXPECT_EQ(e->picture->showState, ShowStateHidden);
}

TEST_F(BoardConfig, BossBarWaitsHiddenOnTheRoot) {
    cProgressBar* bar = board->bossBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), hud);
    EXPECT_EQ(bar->getLocalZOrder(), 2000000);
    EXPECT_EQ(bar->direction, -1);
    EXPECT_EQ(bar->max, 30.f);
    ASSERT_NE(bar->dwn, nullptr);
    EXPECT_EQ(bar->dwn->showState, ShowStateHidden);
    // Both fields are set to values a running boss fight could leave, so that the reset done by
    // RestartLevel can be seen.
    board->bossBarActive = true;
    board->bossBarOffset = 3.f;
    board->RestartLevel();
    EXPECT_FALSE(board->bossBarActive);
    EXPECT_EQ(board->bossBarOffset, 0.f);
}

TEST_F(BoardConfig, DestructorTakesItsPicturesOffTheRoot) {
    // Makes sure there is something to take away; otherwise the zero below would prove nothing.
    // These pictures belong to the root, not to the board, so deleting the board's own children
    // would not remove them.
    EXPECT_GT(hud->getChildrenCount(), 10u);
    destroyBoard();
    EXPECT_EQ(hud->getChildrenCount(), 0u);
    EXPECT_EQ(cBoard::m_this, nullptr);
}

TEST_F(BoardConfig, PhysicsWorld) {
    b2World* w = board->world;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetGravity(), b2Vec2(0.f, -20.f));
    EXPECT_TRUE(w->GetAllowSleeping());
    EXPECT_TRUE(w->GetAutoClearForces());
    EXPECT_FLOAT_EQ(board->physicsStep, 1.f / 60.f);
    EXPECT_EQ(board->zoomMode, 0);
    EXPECT_EQ(board->zoomScales[0], 1.f);
    EXPECT_EQ(board->zoomScales[1], 1.f);
}

// Without a host node the game root's node holds the pictures, else the board itself.
class BoardWithoutHost : public BoardFixture {
protected:
    void SetUp() override {
        // The base SetUp must build the scene and fill in the host, but not the board: the board
        // chooses the parent of its pictures while it is being created, so hudParent has to be
        // cleared in between.
        makeBoard = false;
        BoardFixture::SetUp();
        cBoard::host().hudParent = nullptr;
        createBoard();
    }
};

TEST_F(BoardWithoutHost, PicturesHangOnTheBoard) {
    EXPECT_EQ(board->picMenuButton->getParent(), board);
    destroyBoard();  // removing its own children first must not trouble the destructor
}

// A wider screen moves the right-hand controls with it.
class WideBoard : public BoardFixture {
protected:
    void SetUp() override {
        makeBoard = false;
        BoardFixture::SetUp();
        engine::Director::getInstance().setFrameSize(2000, 750);
        // The profile holds the visible size, and the one made by the base SetUp belongs to the
        // narrower screen. It is replaced after the frame size changes and before the board reads
        // it.
        profile->removeFromParent();
        profile = new cProfile();
        scene->addChild(profile);
        // The scene keeps its own reference after addChild, so the one from `new` is given up
        // here.
        profile->release();
        createBoard();
    }
};

TEST_F(WideBoard, RightHandButtonsMoveWithTheWidth) {
    ASSERT_EQ(profile->visibleWidth, 2000);
    // The distance to the right edge stays the same: the menu button is 100 from it on both
    // screens (1334 - 100 = 1234, 2000 - 100 = 1900), and the jump button 150.
    EXPECT_EQ(spritePos(board->picMenuButton), engine::Vec2(1900, 670));
    EXPECT_EQ(spritePos(board->picMenuButtonRotate), engine::Vec2(1600, 670));
    EXPECT_EQ(spritePos(board->picJump), engine::Vec2(1850, 130));
    EXPECT_EQ(board->halfWidth, 1000);
}

// The shipped configuration file has every element the board needs.
class ShippedBoard : public BoardFixture {
protected:
    void SetUp() override {
        makeBoard = false;
        BoardFixture::SetUp();
        // Replaces the test content set by the base SetUp, and must come before createBoard, which
        // reads the configuration.
        engine::FileUtils::getInstance().setContentRoot(std::string(EGG_SOURCE_DIR) + "/content");
        createBoard();
    }
};

TEST_F(ShippedBoard, LoadsEveryPicture) {
    for (cPicture* p : board->headUpPictures()) {
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->textureFile.empty());
    }
    EXPECT_EQ(board->explosionPool.size(), 6u);
    EXPECT_FALSE(board->musicLib.empty());
}

// A missing configuration file still gives a working, empty board.
class BoardWithoutConfig : public BoardFixture {
protected:
    void SetUp() override {
        makeBoard = false;
        BoardFixture::SetUp();
        // The save folder serves as a content root that has no board configuration in it.
        engine::FileUtils::getInstance().setContentRoot(save.string());
        createBoard();
    }
};

TEST_F(BoardWithoutConfig, BuildsLayersAndEmptyLibraries) {
    EXPECT_NE(board->objectLayer, nullptr);
    EXPECT_TRUE(board->musicLib.empty());
    EXPECT_TRUE(board->eggLib.empty());
    // The pool has its fixed size of six even when no configuration was read.
    EXPECT_EQ(board->explosionPool.size(), 6u);
    board->setLevelMusic("forest");  // nothing to choose from: no music
    EXPECT_EQ(board->levelMusic, nullptr);
    // Two frames in play must run with no level, no entities and no music.
    board->setLevelStatus(BoardStatusPlay);
    frame();
    frame();
}
