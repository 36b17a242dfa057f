// The library and line files, the class of every placeable type, placing objects in the
// world, background tiles and a malformed corpus.
#include <functional>
#include <typeinfo>

#include "entities/cEntityKinds.h"
#include "BoardFixture.h"
#include "widgets/SpriteUV.h"
#include "entities/bosses/cEnB_Baran.h"
#include "entities/bosses/cEnB_Bear.h"
#include "entities/bosses/cEnB_Borov.h"
#include "entities/bosses/cEnB_Crazy.h"
#include "entities/bosses/cEnB_Dreconchik.h"
#include "entities/bosses/cEnB_Eagle.h"
#include "entities/bosses/cEnB_Green_bogomol.h"
#include "entities/bosses/cEnB_Man.h"
#include "entities/bosses/cEnB_Nechest.h"
#include "entities/bosses/cEnB_Ogr.h"
#include "entities/bosses/cEnB_Skelet.h"
#include "entities/bosses/cEnB_Vedma.h"
#include "entities/loot/cEnAxe.h"
#include "entities/bosses/cEnBabaYaga.h"
#include "entities/bosses/cEnBik.h"
#include "entities/bosses/cEnBoss.h"
#include "entities/bosses/cEnBossTwo.h"
#include "entities/traps/cEnBridge.h"
#include "entities/enemies/cEnBullet.h"
#include "entities/traps/cEnButton.h"
#include "entities/loot/cEnCrash.h"
#include "entities/traps/cEnCube.h"
#include "entities/enemies/cEnEnemy.h"
#include "entities/enemies/cEnGhost.h"
#include "entities/enemies/cEnGolem.h"
#include "entities/traps/cEnGravity.h"
#include "entities/loot/cEnJumper.h"
#include "entities/loot/cEnLut.h"
#include "entities/player/cEnPlayerFly.h"
#include "entities/player/cEnPlayerGhost.h"
#include "entities/traps/cEnPress.h"
#include "entities/traps/cEnSaw.h"
#include "entities/enemies/cEnSpider.h"
#include "entities/traps/cEnSpikes.h"
#include "entities/traps/cEnTeleport.h"
#include "entities/traps/cEnTrigger.h"
#include "platform/headless/HeadlessAudioEngine.h"
#include "entities/movement/cGravityMove.h"
#include "audio/cMusicControl.h"
#include "audio/cMusic.h"
#include "entities/movement/cPathMove.h"
#include "widgets/cPicture.h"
#include "entities/movement/cRandomeMove.h"

using namespace boardtest;

namespace {

// Loads sample library and line files into a board and checks what comes of them. The tests follow
// the order the board itself needs: loading a level fills its records, templates, sounds and
// background lists, then StartGame turns the records into entities and tiles. Some tests stop
// after loading and read the parsed data, others go on to placement, restart or teardown. The
// table of types below serves three tests: placing a record, making a joint child, and comparing
// against the list of entity kinds.
class LevelFiles : public BoardFixture {
protected:
    void loadA() { loadLevel("levels/lib_a.xml", "levels/line_a.xml"); }
    // Gives null when no entity has the number, so the tests assert the result before they use it.
    cEntity* entityWithLink(int link) { return board->FindLevelObject(link); }
};

// One expected outcome per type number. The class is compared through typeid, so an entity of a
// derived class fails the row; types 10 and 19 share a class and differ only in game type.
struct TypeRow {
    int type;
    const std::type_info* cls;
    // Expected both on the entity and in the tag of its body, which have to agree.
    int gameType;
    // True when the record's reserve position must arrive in the entity's kindParam; false when
    // kindParam must stay zero although the record gave a position.
    bool kindParam;
};

// The table of placeable types: class, game type, whether the reserve position is kept.
const TypeRow kTypes[] = {
    {0, &typeid(cEntity), GameObjCommon, false},
    {1, &typeid(cEnButton), GameObjButton, true},
    {2, &typeid(cEnBridge), GameObjBridge, false},
    {3, &typeid(cEnSpikes), GameObjSpikes, true},
    {4, &typeid(cEnSaw), GameObjSaw, false},
    {5, &typeid(cEnCube), GameObjCube, false},
    {6, &typeid(cEnPress), GameObjPress, true},
    {7, &typeid(cEnEnemy), GameObjEnemy, true},
    {8, &typeid(cEnGhost), GameObjEnemy, true},
    {9, &typeid(cEnGolem), GameObjEnemy, true},
    {10, &typeid(cEnBullet), GameObjEnemy, true},
    {11, &typeid(cEnGravity), GameObjGravity, false},
    {12, &typeid(cEnTrigger), GameObjCommon, true},
    {13, &typeid(cEnLut), GameObjLut, false},
    {14, &typeid(cEnCrash), GameObjCrash, false},
    {15, &typeid(cEnJumper), GameObjCommon, false},
    {16, &typeid(cEnAxe), GameObjCommon, true},
    {17, &typeid(cEnSpider), GameObjEnemy, true},
    {18, &typeid(cEnTeleport), GameObjCrash, true},
    {19, &typeid(cEnBullet), GameObjBullet, true},
    {20, &typeid(cEnPlayerGhost), GameObjPlayerGhost, false},
    {21, &typeid(cEnPlayerFly), GameObjPlayerFly, false},
    {22, &typeid(cEnBoss), GameObjEnemy, true},
    {23, &typeid(cEnBossTwo), GameObjEnemy, true},
    {24, &typeid(cEnBabaYaga), GameObjEnemy, true},
    {25, &typeid(cEnBik), GameObjEnemy, true},
    {26, &typeid(cEnB_Skelet), GameObjEnemy, true},
    {27, &typeid(cEnB_Bear), GameObjEnemy, true},
    {28, &typeid(cEnB_Borov), GameObjEnemy, true},
    {29, &typeid(cEnB_Crazy), GameObjEnemy, true},
    {30, &typeid(cEnB_Dreconchik), GameObjEnemy, true},
    {31, &typeid(cEnB_Eagle), GameObjEnemy, true},
    {32, &typeid(cEnB_Green_bogomol), GameObjEnemy, true},
    {33, &typeid(cEnB_Man), GameObjEnemy, true},
    {34, &typeid(cEnB_Baran), GameObjEnemy, true},
    {35, &typeid(cEnB_Nechest), GameObjEnemy, true},
    {36, &typeid(cEnB_Ogr), GameObjEnemy, true},
    {37, &typeid(cEnB_Vedma), GameObjEnemy, true},
    {99, &typeid(cEntity), GameObjStatic, false},
};

}  // namespace

// Numbers missing from a record are taken from the record before it, so the order of records in
// the file matters. Names and positions are not carried over.
TEST_F(LevelFiles, LineFileRecordsWithCarriedNumbers) {
    loadA();
    const sLevelLine& line = board->levelLine;
    EXPECT_EQ(line.worldSize, engine::Vec2(2048, 1024));
    EXPECT_EQ(line.eggPos, engine::Vec2(100, 200));
    EXPECT_EQ(line.levelMusic, "cave");
    EXPECT_EQ(line.levelParallax, "hills");
    // An assertion rather than an expectation: the lines below index up to record 10 and must not
    // run on a shorter list.
    ASSERT_EQ(line.objects.size(), 11u);
    const sObjectInLine& first = line.objects[0];
    EXPECT_EQ(first.type, LineEntity);
    EXPECT_EQ(first.name, "box");
    EXPECT_EQ(first.linkId, 5);
    EXPECT_EQ(first.kindType, 1);
    EXPECT_EQ(first.startPos, engine::Vec2(1000, 300));
    // The button gives no "TypeMove": the previous object's value stays.
    const sObjectInLine& button = line.objects[1];
    EXPECT_EQ(button.typeMove, 0);
    // The reserve position read here is what the placed button later holds as its kindParam.
    EXPECT_EQ(button.reservePos, engine::Vec2(3, 4));
    // No "setting" at all: every number carries over, the name is empty, positions reset.
    const sObjectInLine& bare = line.objects[2];
    EXPECT_EQ(bare.type, LineButton);
    // 7 is the button's link, taken over by this record, so two records share one number.
    EXPECT_EQ(bare.linkId, 7);
    EXPECT_EQ(bare.kindType, 2);
    EXPECT_EQ(bare.name, "");
    EXPECT_EQ(bare.startPos, engine::Vec2());
    EXPECT_EQ(bare.reservePos, engine::Vec2());
    // Every record has a controller of its move type.
    for (const sObjectInLine& o : line.objects) {
        ASSERT_NE(o.move, nullptr);
        // The unbraced chain works because a gtest expectation is a complete statement with its
        // own else, so the next else belongs to the outer if. Move types other than 1 and 2 are
        // expected to be gravity.
        if (o.typeMove == 2) EXPECT_NE(dynamic_cast<cPathMove*>(o.move), nullptr);
        else if (o.typeMove == 1) EXPECT_NE(dynamic_cast<cRandomeMove*>(o.move), nullptr);
        else EXPECT_NE(dynamic_cast<cGravityMove*>(o.move), nullptr);
    }
    // These two records make sure that the sample data really reaches the path and random branches
    // of the loop above.
    EXPECT_EQ(line.objects[5].typeMove, 2);
    EXPECT_EQ(line.objects[10].typeMove, 1);
    ASSERT_EQ(board->backgroundLine.size(), 3u);
    EXPECT_EQ(board->backgroundLine[0].name, "sky");
    // Counted in grid cells, not pixels; placing the tiles turns this cell into the position (512,
    // 768).
    EXPECT_EQ(board->backgroundLine[0].cell, engine::Vec2(2, 1));
}

// Checks the state straight after loading, before StartGame: templates exist as full entities, and
// sound names are already resolved to indices.
TEST_F(LevelFiles, LibraryFileSoundsTemplatesBackgroundsAndCube) {
    loadA();
    EXPECT_EQ(board->winType, 2);
    ASSERT_EQ(board->levelSoundLib.size(), 2u);
    EXPECT_EQ(board->levelSoundLib[1].name, "creak");
    EXPECT_TRUE(board->levelSoundLib[1].music->loop);
    // The template without "EntitySetting" is not loaded.
    ASSERT_EQ(board->entityLib.size(), 4u);
    EXPECT_EQ(board->entityLib[0].name, "box");
    EXPECT_EQ(board->entityLib[2].name, "ground");
    EXPECT_EQ(board->entityLib[3].name, "chain");
    cEntity* box = board->entityLib[0].entity;
    // A template sits in the same layer as the placed objects, so it has to be hidden or it would
    // be drawn as part of the level.
    EXPECT_EQ(box->getParent(), board->objectLayer);
    EXPECT_EQ(box->picture->showState, ShowStateHidden);
    ASSERT_EQ(box->sounds.size(), 2u);
    EXPECT_EQ(box->sounds[0].name, "hit");
    EXPECT_EQ(box->sounds[0].libName, "creak");
    // The library name is resolved while loading: "creak" is the second entry of levelSoundLib,
    // hence index 1.
    EXPECT_EQ(box->sounds[0].libIndex, 1);
    EXPECT_FLOAT_EQ(box->sounds[0].volume, 0.5f);
    // An unknown library name refers to the first entry; the volume defaults to 1.
    EXPECT_EQ(box->sounds[1].libIndex, 0);
    EXPECT_FLOAT_EQ(box->sounds[1].volume, 1.0f);

    ASSERT_EQ(board->backgroundLib.size(), 2u);
    EXPECT_EQ(board->backgroundLib[0].name, "sky");
    EXPECT_TRUE(board->backgroundLib[0].picture->deferred);
    // The library's picture hangs on the board itself, while the tiles made from it are put in the
    // object layer.
    EXPECT_EQ(board->backgroundLib[0].picture->getParent(), board);

    EXPECT_EQ(board->cubeTemplate.type, LineCube);
    EXPECT_EQ(board->cubeTemplate.name, "box");
    // The template has link -1, the same number that joint children get.
    EXPECT_EQ(board->cubeTemplate.linkId, -1);
    EXPECT_NE(dynamic_cast<cGravityMove*>(board->cubeTemplate.move), nullptr);
}

TEST_F(LevelFiles, LevelMusicByNameOrTheFirstEntry) {
    loadA();
    EXPECT_EQ(board->levelMusicName, "cave");
    ASSERT_NE(board->levelMusic, nullptr);
    // The loop flag tells the entries apart. Once the second level is loaded, a true flag shows
    // that levelMusic no longer points to "cave".
    EXPECT_FALSE(board->levelMusic->loop);  // "cave" does not loop, "forest" does
    loadLevel("levels/lib_b.xml", "levels/line_b.xml");  // names a music that does not exist
    EXPECT_TRUE(board->levelMusic->loop);
}

TEST_F(LevelFiles, LevelMusicPlaysAndStopsWithTheBoard) {
    // The control has to be in the scene before the level is loaded, because the test expects the
    // music to be on a channel right after loadA.
    cMusicControl* control = new cMusicControl();  // the stage's simulated audio plays it
    scene->addChild(control);
    // The scene's reference keeps the control alive from here until removeFromParent, so the
    // pointer stays usable below.
    control->release();
    loadA();
    // The channel is passed to getFile next, so a negative one ends the test here.
    ASSERT_GE(board->levelMusic->channel, 0);
    EXPECT_EQ(audio.getFile(board->levelMusic->channel), "sounds/thud.wav");
    ASSERT_EQ(control->getTracks().size(), 1u);
    EXPECT_NE(control->getTracks()[0].status, MusicFadeOut);
    // From here on only the control is read. The track must outlast the board, as the fade goes on
    // after the board is gone.
    destroyBoard();  // the music fades out with the board
    ASSERT_EQ(control->getTracks().size(), 1u);
    EXPECT_EQ(control->getTracks()[0].status, MusicFadeOut);
    control->removeFromParent();
}

TEST_F(LevelFiles, PlacingTheLevel) {
    loadA();
    board->StartGame();
    // box, button, plank, ground and trigger; respawn points, unknown types, missing and
    // rejected templates create nothing.
    ASSERT_EQ(board->levelEntities.size(), 5u);
    // Respawn records end up in lists of their own instead of levelEntities.
    ASSERT_EQ(board->playerRespawns.size(), 1u);
    EXPECT_EQ(board->playerRespawns[0].pos, engine::Vec2(50, 60));
    ASSERT_EQ(board->bonusRespawns.size(), 1u);
    EXPECT_EQ(board->bonusRespawns[0].pos, engine::Vec2(70, 80));

    cEntity* box = entityWithLink(5);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(typeid(*box), typeid(cEntity));
    EXPECT_EQ(box->getParent(), board->objectLayer);
    EXPECT_EQ(box->kindType, 1);
    // The record's position is added to the template's.
    EXPECT_EQ(box->pos, engine::Vec2(1010, 320));
    ASSERT_NE(box->getBody(), nullptr);
    // The body's position is in physics units of 32 pixels: 1010 / 32 = 31.5625 and 320 / 32 = 10.
    EXPECT_NEAR(box->getBody()->GetPosition().x, 1010 / 32.f, 1e-4);
    EXPECT_NEAR(box->getBody()->GetPosition().y, 320 / 32.f, 1e-4);
    // Drawn at 5000 + x + y of the record.
    EXPECT_EQ(box->picture->sprite->getLocalZOrder(), 6300);
    // The entity uses the record's own controller, not a copy, so the record's controller has to
    // stay valid while the entity moves.
    EXPECT_EQ(box->getMove(), board->levelLine.objects[0].move);
    // The template is hidden, so a copy must not keep that state.
    EXPECT_NE(box->picture->showState, ShowStateHidden);

    cEntity* button = entityWithLink(7);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(typeid(*button), typeid(cEnButton));
    EXPECT_EQ(button->gameType, GameObjButton);
    EXPECT_EQ(button->kindParam, engine::Vec2(3, 4));

    cEntity* plank = entityWithLink(9);
    ASSERT_NE(plank, nullptr);
    EXPECT_EQ(typeid(*plank), typeid(cEnBridge));
    EXPECT_EQ(plank->getBody()->GetType(), b2_kinematicBody);
    EXPECT_NE(dynamic_cast<cPathMove*>(plank->getMove()), nullptr);

    // Two records of the same template: two separate copies.
    EXPECT_NE(board->levelEntities[0], board->levelEntities[1]);
    // The trigger is the last entity placed, and its reserve position arrives as kindParam just as
    // the button's does.
    EXPECT_EQ(board->levelEntities.back()->kindParam, engine::Vec2(1, 2));
    // and the player, copied from the first template (the library has no "player")
    EXPECT_EQ(board->world->GetBodyCount(), 6);
}

TEST_F(LevelFiles, BackgroundTilesOnTheGrid) {
    loadA();
    board->StartGame();
    // "sky" at column 2, row 1 of a 1024-pixel-high world; "rock" at 0, 3; the unknown
    // name is skipped.
    ASSERT_EQ(board->backgroundTiles.size(), 2u);
    cPicture* sky = board->backgroundTiles[0];
    // Cells are 256 pixels and rows count down from the top of the world: x = 2 * 256 = 512, y =
    // 1024 - 1 * 256 = 768. For "rock", y = 1024 - 3 * 256 = 256.
    EXPECT_EQ(sky->sprite->getPosition(), engine::Vec2(512, 768));
    EXPECT_EQ(board->backgroundTiles[1]->sprite->getPosition(), engine::Vec2(0, 256));
    EXPECT_EQ(sky->getParent(), board->objectLayer);
    EXPECT_TRUE(sky->cullEnabled);
    // The tile holds a pointer to the board's rectangle, not a copy, so it sees later changes of
    // the view. The board must therefore outlive the tile's use of it.
    EXPECT_EQ(sky->cullRect, &board->viewRect);
    EXPECT_EQ(sky->textureFile, "textures/sky.png");

    // One call empties the placed tiles, the library pictures and the parsed lines together.
    board->clearBackgroundLevel();
    EXPECT_TRUE(board->backgroundTiles.empty());
    EXPECT_TRUE(board->backgroundLib.empty());
    EXPECT_TRUE(board->backgroundLine.empty());
}

// Sounds pile up across levels while templates and records are replaced. Appending keeps the
// indices handed out by the first level valid.
TEST_F(LevelFiles, SecondLevelSoundsComeAfterTheFirst) {
    loadA();
    loadLevel("levels/lib_b.xml", "levels/line_b.xml");
    ASSERT_EQ(board->levelSoundLib.size(), 4u);
    // The second level's "thud" is added although the name is already there, so names in this list
    // need not be unique.
    const char* names[] = {"thud", "creak", "splash", "thud"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(board->levelSoundLib[i].name, names[i]);
    // One template instead of the first level's four: this list is replaced, not extended.
    ASSERT_EQ(board->entityLib.size(), 1u);
    const std::vector<sSoundEffect>& sounds = board->entityLib[0].entity->sounds;
    ASSERT_EQ(sounds.size(), 2u);
    // The search by name stops at the first match, so "thud" gives 0 and not 3.
    EXPECT_EQ(sounds[0].libIndex, 0);  // "thud": the first level's entry
    EXPECT_FALSE(board->getSoundLib(sounds[0].libIndex)->loop);
    EXPECT_EQ(sounds[1].libIndex, 2);
    // The first level's records, templates and tiles are gone.
    EXPECT_EQ(board->levelLine.objects.size(), 2u);
    EXPECT_TRUE(board->backgroundLib.empty());
}

TEST_F(LevelFiles, EveryTypeOfTheTable) {
    loadA();
    for (const TypeRow& row : kTypes) {
        SCOPED_TRACE(row.type);
        sObjectInLine o;
        o.type = static_cast<eTypeObjectInLine>(row.type);
        // One template serves for all the rows, so the class of the result can only come from the
        // type number.
        o.name = "box";
        // Gives each row its own link, such as 45 for type 5 and 139 for type 99, so a link left
        // over from another row would fail.
        o.linkId = 40 + row.type;
        o.kindType = 3;
        o.reservePos = engine::Vec2(6, 7);
        o.startPos = engine::Vec2(100, 100);
        cEntity* e = board->addLineObjectToGame(o, true, 90.f);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(typeid(*e), *row.cls);
        EXPECT_EQ(e->gameType, row.gameType);
        EXPECT_EQ(e->bodyTag.type, row.gameType);
        EXPECT_EQ(e->linkId, 40 + row.type);
        // The player's ghost and fly keep their own status there.
        if (row.type != LinePlayerGhost && row.type != LinePlayerFly) {
            EXPECT_EQ(e->kindType, 3);
        }
        // The record holds (6, 7) in every row, so a zero here means that the type drops the
        // value, not that it was missing.
        EXPECT_EQ(e->kindParam, row.kindParam ? engine::Vec2(6, 7) : engine::Vec2());
        // The angle is given in degrees and the body keeps radians: 90 * 0.017453292 is about
        // 1.5708.
        EXPECT_NEAR(e->getBody()->GetAngle(), 90.f * 0.017453292f, 1e-5);
    }
    // Numbers just outside the valid ranges, the two respawn points 100 and 101, and a distant
    // one. The "box" template exists, so the null result is due to the type alone.
    for (int type : {-1, 38, 98, 100, 101, 102, 1000}) {
        sObjectInLine o;
        o.type = static_cast<eTypeObjectInLine>(type);
        o.name = "box";
        EXPECT_EQ(board->addLineObjectToGame(o, false, 0.f), nullptr) << type;
    }
    // The opposite case: the type stays at its default, which can be placed, and only the template
    // is missing.
    sObjectInLine unnamed;
    unnamed.name = "nosuch";
    EXPECT_EQ(board->addLineObjectToGame(unnamed, false, 0.f), nullptr);
}

TEST_F(LevelFiles, JointChildKinds) {
    // Kinds for the joint children of a description: link -1, and the fly form as a
    // breakable; the player's ghost and the bosses are left to the caller.
    for (const TypeRow& row : kTypes) {
        SCOPED_TRACE(row.type);
        // The function is static and needs no loaded level, unlike placing a record.
        cEntity* e = cBoard::createEntinityByType(static_cast<eTypeObjectInLine>(row.type));
        // Types 20 and 22 to 37 give null here, although addLineObjectToGame builds them.
        const bool made = row.type <= 19 || row.type == 21 || row.type == 99;
        ASSERT_EQ(e != nullptr, made);
        if (!e) continue;
        EXPECT_EQ(typeid(*e), *row.cls);
        EXPECT_EQ(e->linkId, -1);
        // For type 21 the class is still the fly form, but its game type becomes GameObjCrash
        // instead of the table's GameObjPlayerFly.
        EXPECT_EQ(e->gameType, row.type == 21 ? int(GameObjCrash) : row.gameType);
    }
    for (int type : {-5, 38, 100, 101})
        EXPECT_EQ(cBoard::createEntinityByType(static_cast<eTypeObjectInLine>(type)), nullptr);
    drain();
}

// The list of kinds and the table above describe the same kinds: a kind added to the list
// without its expectations here, or a number of the table the list lost, shows up.
TEST(EntityKinds, TheListAndTheTableAgree) {
    std::vector<int> listed;
    for (const cEntityKinds::sKind* k = cEntityKinds::begin(); k != cEntityKinds::end(); ++k) {
        listed.push_back(k->number);
        // Compares pointers, so find must return the list's own element. A number listed twice
        // would fail as well, since one lookup cannot return both elements.
        EXPECT_EQ(cEntityKinds::find(k->number), k);
        EXPECT_TRUE(cEntityKinds::isKnown(k->number)) << k->name;
    }
    std::vector<int> table;
    for (const TypeRow& row : kTypes) table.push_back(row.type);
    // Vector equality covers order and length too, so a new kind has to stand at the same place in
    // both lists.
    EXPECT_EQ(listed, table);
    // Known numbers that build nothing: the respawn points; everything else is unknown.
    for (long long n : {100LL, 101LL}) {
        EXPECT_TRUE(cEntityKinds::isKnown(n)) << n;
        // Being known does not mean that there is a kind to look up: for respawn points find
        // returns null, and a caller has to handle that.
        EXPECT_EQ(cEntityKinds::find(int(n)), nullptr) << n;
    }
    // 1LL << 40 has only zeros in its low 32 bits. Cut down to an int it would become 0, a valid
    // type, so the check has to use the full width.
    for (long long n : {-1LL, 38LL, 98LL, 102LL, 1LL << 40})
        EXPECT_FALSE(cEntityKinds::isKnown(n)) << n;
    EXPECT_EQ(cEntityKinds::find(-1), nullptr);
    EXPECT_EQ(cEntityKinds::find(1 << 30), nullptr);
    // Consecutive numbers are joined into a range, and the respawn points are included although
    // they build nothing.
    EXPECT_EQ(cEntityKinds::knownNumbers(), "0-37, 99, 100, 101");
}

TEST_F(LevelFiles, JointChildrenTakeTheirKindFromTheBoard) {
    loadA();
    // The library child is made with its parent's kind, a placed copy's child with its own.
    cEntity* lib = board->entityLib[3].entity;
    ASSERT_EQ(lib->children.size(), 1u);
    EXPECT_EQ(typeid(*lib->children[0]), typeid(cEnSpikes));
    sObjectInLine o;
    o.name = "chain";
    o.startPos = engine::Vec2(300, 300);
    cEntity* chain = board->addLineObjectToGame(o, false, 0.f);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->children.size(), 1u);
    // The same child is cEnSpikes in the library and cEnSaw in the placed copy, so copying makes
    // the child anew from the kind in its own description.
    EXPECT_EQ(typeid(*chain->children[0]), typeid(cEnSaw));
    EXPECT_EQ(chain->children[0]->linkId, -1);
    EXPECT_EQ(chain->joints.size(), 1u);
    board->RemoveAllEntityFromLevel();
    // StartGame was not called, so there is no player body to remain. Removing the parent has to
    // take the child's body and the joint with it.
    EXPECT_EQ(board->world->GetBodyCount(), 0);
    EXPECT_EQ(board->world->GetJointCount(), 0);
}

TEST_F(LevelFiles, LinksReachEveryEntityWithTheNumber) {
    loadA();
    board->StartGame();
    EXPECT_EQ(board->FindLevelObject(7), entityWithLink(7));
    EXPECT_EQ(board->FindLevelObject(12345), nullptr);
    // The first of several with the same number.
    sObjectInLine o;
    o.name = "box";
    o.linkId = 7;
    cEntity* second = board->addLineObjectToGame(o, false, 0.f);
    ASSERT_NE(second, nullptr);
    // The button placed by StartGame keeps link 7; an entity added later with the same number does
    // not replace it in the search.
    EXPECT_NE(board->FindLevelObject(7), second);
}

// A line file without its main element clears the old objects but leaves the world size, egg
// position and music of the level loaded before.
TEST_F(LevelFiles, LineWithoutLineElementKeepsTheSettings) {
    loadA();
    loadLevel("levels/lib_b.xml", "levels/bad/line_noline.xml");
    EXPECT_TRUE(board->levelLine.objects.empty());
    EXPECT_EQ(board->levelLine.eggPos, engine::Vec2(100, 200));
    EXPECT_EQ(board->levelLine.worldSize, engine::Vec2(2048, 1024));
    EXPECT_EQ(board->levelLine.levelMusic, "cave");
    // One entry, not the three that loadA gives: the background list is not among the settings
    // that are kept.
    EXPECT_EQ(board->backgroundLine.size(), 1u);
}

TEST_F(LevelFiles, RestartRebuildsTheSameLevel) {
    loadA();
    board->setLevelStatus(BoardStatusPlay);
    board->StartGame();
    const size_t count = board->levelEntities.size();
    // Has to remove the old bodies as well as build new ones; leftovers would push the body count
    // below past count + 1, which is 6 for this level.
    board->RestartLevel();
    EXPECT_EQ(board->levelEntities.size(), count);
    // the level's bodies and one player
    EXPECT_EQ(board->world->GetBodyCount(), static_cast<int>(count) + 1);
    // Counts once more after two frames, so that entities added or removed late by the restart
    // would show up.
    frame();
    frame();
    EXPECT_EQ(board->levelEntities.size(), count);
}

TEST_F(LevelFiles, MalformedFilesLoadWhatTheyCan) {
    struct Case {
        const char* lib;
        const char* line;
        // Both bounds are inclusive. Damaged files get a range, because how much of them can be
        // read is not fixed; 0 and 0 demand that nothing is placed.
        size_t minEntities, maxEntities;
    };
    const Case cases[] = {
        {"levels/bad/lib_broken.xml", "levels/bad/line_broken.xml", 1, 16},
        {"levels/bad/lib_truncated.xml", "levels/line_a.xml", 0, 5},
        {"levels/lib_a.xml", "levels/bad/line_truncated.xml", 0, 5},
        {"levels/lib_a.xml", "levels/bad/line_wrongroot.xml", 0, 0},
        {"levels/lib_a.xml", "levels/bad/line_garbage.xml", 0, 0},
        {"levels/lib_a.xml", "levels/bad/line_empty.xml", 0, 0},
        {"levels/nosuchlib.xml", "levels/nosuchline.xml", 0, 0},
        {"", "", 0, 0},
    };
    // All the cases run on the same board, so each load also has to replace what the previous
    // broken pair left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lib) + " + " + c.line);
        loadLevel(c.lib, c.line);
        board->setLevelStatus(BoardStatusPlay);
        board->StartGame();
        EXPECT_GE(board->levelEntities.size(), c.minEntities);
        EXPECT_LE(board->levelEntities.size(), c.maxEntities);
        // Runs what was built for a few frames, so that half-read entities are also updated and
        // not just counted.
        stepFrames(5);
        board->RestartLevel();
        frame();
        // Clears the entities so that the next case counts only its own.
        board->RemoveAllEntityFromLevel();
    }
}

TEST_F(LevelFiles, TearDownInTheRootsOrder) {
    loadA();
    board->setLevelStatus(BoardStatusPlay);
    board->StartGame();
    frame();
    // Queued with no frame run afterwards, so the teardown meets an entity that is waiting for
    // deletion and is still in the level.
    board->AddEntityForDeleteFromLevel(board->levelEntities[0]);
    board->clearContactList();
    board->clear_list_idol_for_delete();
    // Entities go before the records and templates, because a placed entity still uses the move
    // controller of its record.
    board->RemoveAllEntityFromLevel();
    board->clearGameLevelLines();
    board->clearGameLib();
    board->clearBackgroundLevel();
    EXPECT_TRUE(board->levelEntities.empty());
    EXPECT_TRUE(board->entityLib.empty());
    // only the player, which is not one of the level's entities, is left
    EXPECT_EQ(board->world->GetBodyCount(), 1);
    // The board is destroyed while the player's body is still in its world, so it has to cope with
    // that remainder itself.
    destroyBoard();
}
