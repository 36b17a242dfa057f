// Descriptions read from files: every element, copies of a library entity, and malformed
// descriptions that load what they can.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EntityTestUtil.h"
#include "widgets/SpriteUV.h"
#include "entities/rope/VRope.h"
#include "widgets/cAnimateClip.h"
#include "entities/movement/cPathMove.h"
#include "widgets/cPicture.h"

using namespace enttest;

namespace {

std::string dataPath(const std::string& name) { return std::string(EGG_SOURCE_DIR) + "/tests/entities/data/" + name; }

// A file that can't be opened gives an empty string and no error here, so a wrong name shows up
// later, in the checks of the test that asked for it.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Returns names relative to the data directory, ready to be passed to dataPath. The order is
// whatever readdir gives. If the directory can't be opened the list is empty, so a caller has to
// check the size itself.
std::vector<std::string> malformedFiles() {
    std::vector<std::string> names;
    if (DIR* d = opendir(dataPath("malformed").c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // The size test comes first because size() is unsigned: for a name such as "." the
            // subtraction would wrap and substr would throw. It also leaves out a file called just
            // ".xml".
            if (n.size() > 4 && n.substr(n.size() - 4) == ".xml") names.push_back("malformed/" + n);
        }
        closedir(d);
    }
    return names;
}

// A placed copy, the way the board builds one: copy, own settings, position, body.
cEntity* place(cEntity* lib, b2World* world, engine::Vec2 at, int gameType) {
    // The caller owns the copy and has to call release() on it.
    cEntity* e = new cEntity();
    // These two belong to the placed object and are not taken from the library entity. The copy
    // test below checks that loadFromEntity leaves them alone.
    e->gameType = gameType;
    e->linkId = 7;
    e->loadFromEntity(lib);
    // The offset is added to the position copied from the library, so a library entity at (32, 64)
    // placed at (320, 320) ends at (352, 384). This has to come before create_phisic_obj, which
    // puts the body where pos is at that moment.
    e->pos += at;
    e->create_phisic_obj(world);
    e->pre_work();
    e->showPicture();
    return e;
}

}  // namespace

// The expected values mirror full_entity.xml, so a change to that file needs a matching change
// here and in the copy tests that load it. ASSERT is used for pointers and sizes because the lines
// after them dereference or index.
TEST(EntityLoad, EveryElementOfTheDescriptionIsRead) {
    Loaded lib(readFile(dataPath("full_entity.xml")));
    EXPECT_TRUE(lib.complete);
    cEntity* e = lib.entity;
    ASSERT_NE(e->picture, nullptr);
    EXPECT_EQ(e->picture->getParent(), e);
    ASSERT_EQ(e->pictureList.size(), 2u);
    EXPECT_EQ(e->pictureList[0]->getParent(), e->picture->sprite) << "extra pictures hang on the main sprite";
    ASSERT_EQ(e->animateLib.size(), 2u);
    EXPECT_EQ(e->animateLib[1].name, "rope");
    EXPECT_TRUE(e->animateLib[0].picture->deferred);
    ASSERT_NE(e->animateClip, nullptr);
    EXPECT_EQ(e->animateClip->getStepCount(), 2);
    ASSERT_NE(e->fixtures, nullptr);
    ASSERT_EQ(e->fixtures->size(), 2u);
    EXPECT_EQ((*e->fixtures)[0].idFixture, 202);
    EXPECT_EQ((*e->fixtures)[0].vertexCount, 4);
    EXPECT_EQ((*e->fixtures)[1].typeFixture, 1);

    EXPECT_EQ(e->typeMove, 2);
    EXPECT_EQ(e->pos, engine::Vec2(32, 64));
    EXPECT_FLOAT_EQ(e->angle, 10.f);
    EXPECT_EQ(e->typeBody, 1);
    EXPECT_FLOAT_EQ(e->density, 3.f);
    EXPECT_FLOAT_EQ(e->friction, 0.6f);
    EXPECT_FLOAT_EQ(e->restitution, 0.2f);
    EXPECT_FLOAT_EQ(e->linearDamping, 0.1f);
    EXPECT_FLOAT_EQ(e->angleDamping, 0.2f);
    EXPECT_FLOAT_EQ(e->gravityScale, 1.f);
    EXPECT_TRUE(e->fixRotation);
    EXPECT_EQ(e->filterGroup, 2);
    EXPECT_EQ(e->categoryBits, 0x0004);
    EXPECT_EQ(e->maskBits, 0x02EC);
    EXPECT_FLOAT_EQ(e->radius, 12.f);
    EXPECT_EQ(e->bodyVertexCount, 4);
    EXPECT_FLOAT_EQ((*e->bodyVertices)[1].x, 1.f) << "16 px * IndexScale 2 / 32";
    EXPECT_EQ(e->sensorVertexCount, 4);
    EXPECT_FLOAT_EQ((*e->sensorVertices)[1].x, 1.25f);
    // dynamic_cast gives null for any other controller, so the next line checks both that a
    // controller exists and that it is the path one.
    auto* path = dynamic_cast<cPathMove*>(e->getMove());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getPoints().size(), 2u);

    ASSERT_EQ(e->children.size(), 2u);
    cIdol* hook = e->children[0];
    cIdol* arm = e->children[1];
    EXPECT_EQ(hook->getParent(), e);
    EXPECT_EQ(hook->jointType, 10);
    EXPECT_TRUE(hook->drawRope);
    EXPECT_FLOAT_EQ(hook->length, 5.f);
    EXPECT_TRUE(hook->collideConnected);
    EXPECT_EQ(arm->jointType, 1);
    EXPECT_FLOAT_EQ(arm->localAnchorA.x, 2.f);
    EXPECT_FLOAT_EQ(arm->localAnchorB.x, -0.5f);
    EXPECT_TRUE(arm->enableMotor);
    EXPECT_TRUE(arm->enableLimit);
    // The limit is kept as written, in degrees. Its unit depends on the joint type, since a
    // prismatic joint reads the same field as metres, so conversion has to wait until the joint is
    // made.
    EXPECT_FLOAT_EQ(arm->lowerAngle, -45.f);
    EXPECT_FLOAT_EQ(arm->motorSpeed, 1.f);
    EXPECT_FLOAT_EQ(arm->maxMotorTorque, 100.f);
    drainPool();
}

TEST(EntityLoad, CopyOfALibraryEntitySharesShapesAndBuildsItsOwnTree) {
    Loaded lib(readFile(dataPath("full_entity.xml")));
    // The library gets values that differ from what place() sets, so a setting copied by mistake
    // would be visible: link 3 against 7, kind 4 against 0. The sounds are the exception and are
    // expected to carry over.
    lib->gameType = GameObjButton;
    lib->linkId = 3;
    lib->kindType = 4;
    lib->sounds = {{"hit", "bang", 2, 0.5f}};
    World w;
    cEntity* e = place(lib.entity, &w.world, engine::Vec2(320, 320), GameObjCrash);

    EXPECT_NE(e->picture, lib->picture);
    EXPECT_EQ(e->picture->rect, lib->picture->rect);
    ASSERT_EQ(e->pictureList.size(), 2u);
    EXPECT_EQ(e->pictureList[0]->pos, engine::Vec2(10, 20)) << "placed at the source's position";
    EXPECT_EQ(e->pictureList[0]->getParent(), e->picture->sprite);
    ASSERT_EQ(e->animateLib.size(), 2u);
    EXPECT_EQ(e->animateLib[0].name, "walk");
    EXPECT_NE(e->animateLib[0].picture, lib->animateLib[0].picture);
    EXPECT_FALSE(e->animateLib[0].picture->isVisible()) << "animation pictures start hidden";
    ASSERT_NE(e->animateClip, nullptr);
    EXPECT_NE(e->animateClip, lib->animateClip);
    EXPECT_EQ(e->animateClip->getStepCount(), 2);
    EXPECT_EQ(e->animateClip->pictures.size(), 1u);
    EXPECT_TRUE(e->animateClip->optimized);

    // These compare pointers, not contents. Editing a point list or the fixtures through one copy
    // would therefore change the library entity and the other copies too.
    EXPECT_EQ(e->bodyVertices, lib->bodyVertices) << "point lists are shared";
    EXPECT_EQ(e->sensorVertices, lib->sensorVertices);
    EXPECT_EQ(e->fixtures, lib->fixtures);
    EXPECT_EQ(e->typeBody, 1);
    EXPECT_EQ(e->categoryBits, lib->categoryBits);
    EXPECT_EQ(e->pos, engine::Vec2(352, 384));
    EXPECT_EQ(e->gameType, GameObjCrash) << "the board's settings are not copied";
    EXPECT_EQ(e->linkId, 7);
    EXPECT_EQ(e->kindType, 0);
    EXPECT_EQ(e->getMove(), nullptr) << "the level record supplies the controller";
    ASSERT_EQ(e->sounds.size(), 1u);
    EXPECT_EQ(e->sounds[0].libName, "bang");

    // The physics of the copy: the body, the sensor, the extra fixtures and both joints.
    b2Body* b = e->getBody();
    ASSERT_NE(b, nullptr);
    // 352 px / 32 = 11 m, so the body stands at the final position of the copy and not at the
    // library's.
    EXPECT_FLOAT_EQ(b->GetPosition().x, 11.f);
    EXPECT_EQ(b->GetType(), b2_kinematicBody);
    EXPECT_EQ(e->bodyTag.type, GameObjCrash);
    EXPECT_EQ(e->extraTags.size(), 2u);
    // One body for the entity and one for each of its two children.
    EXPECT_EQ(w.world.GetBodyCount(), 3);
    ASSERT_EQ(e->joints.size(), 2u);
    ASSERT_EQ(e->children.size(), 2u);
    EXPECT_NE(e->children[0], lib->children[0]);
    // The entity's own y is 384 / 32 = 12 m, and the hook hangs 4 m below it.
    EXPECT_FLOAT_EQ(e->children[0]->getBody()->GetPosition().y, 12.f - 4.f) << "rope child keeps its offset";
    // There are two joints but a single drawn rope, which belongs to the hook, the child with
    // drawRope set.
    EXPECT_EQ(e->ropes.size(), 1u);
    EXPECT_EQ(e->ropes[0]->getParent(), e->picture);
    EXPECT_EQ(lib->getBody(), nullptr) << "the library never enters the world";

    // Two copies of the same library are independent.
    cEntity* e2 = place(lib.entity, &w.world, engine::Vec2(640, 320), GameObjCrash);
    EXPECT_NE(e2->getBody(), e->getBody());
    EXPECT_NE(e2->uniqueId, e->uniqueId);
    EXPECT_EQ(w.world.GetBodyCount(), 6);

    float dt = 1.f / 60.f;
    for (int i = 0; i < 30; ++i) {
        // Both entities are updated before the shared world step, and math_move runs only when
        // updatePicturePos returns true for the given view rectangle.
        for (cEntity* x : {e, e2}) {
            if (x->updatePicturePos(engine::Rect(0, 0, 1334, 750))) x->math_move(dt);
        }
        w.step();
    }
    // Destroying one copy removes its children's bodies as well, taking the count from 6 to 3 and
    // leaving the second copy's three in place.
    e->destroy_all_body(&w.world);
    EXPECT_EQ(w.world.GetBodyCount(), 3);
    e->release();
    e2->release();
    drainPool();
}

TEST(EntityLoad, AddJointObjFromEntityAppendsACopiedChild) {
    Loaded lib(readFile(dataPath("full_entity.xml")));
    Loaded host(entityXml("TypeBody=\"0\"", squareBody(16)));
    // Children are held as cIdol pointers, so the downcast depends on this child having been
    // created as a cEntity. The child is added before create_phisic_obj, which is the call that
    // builds its body and joint. The copy's parent is the host, not the entity it came from.
    host->addJointObjFromEntity(static_cast<cEntity*>(lib->children[1]));
    ASSERT_EQ(host->children.size(), 1u);
    EXPECT_EQ(host->children[0]->getParent(), host.entity);
    EXPECT_EQ(host->children[0]->jointType, 1);
    World w;
    host->create_phisic_obj(&w.world);
    EXPECT_EQ(host->joints.size(), 1u);
    drainPool();
}

TEST(EntityLoad, MissingRequiredElementsAreReported) {
    struct Case { const char* xml; bool complete; };
    // A description counts as complete when it has both a picture and an EntitySetting. Loaded
    // still yields an entity for the incomplete rows, and the flag is what tells them apart.
    const Case cases[] = {
        {"<E><Entity_pic><Picture Texture=\"\"/></Entity_pic><EntitySetting/></E>", true},
        {"<E><EntitySetting/></E>", false},
        {"<E><Entity_pic/></E>", false},
        {"<E/>", false},
    };
    for (const Case& c : cases) {
        Loaded e(c.xml);
        EXPECT_EQ(e.complete, c.complete) << c.xml;
    }
}

// Every malformed description loads what it can, builds what Box2D accepts, runs, copies
// and tears down without crashing.
TEST(EntityLoad, MalformedDescriptionsNeverCrash) {
    const std::vector<std::string> files = malformedFiles();
    // Without this check an unreadable directory would give an empty list, and the test would pass
    // without loading a single file.
    ASSERT_GE(files.size(), 8u);
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        Loaded lib(readFile(dataPath(f)));
        World w;
        // Unlike in the copy test, the library entity itself is put into the world, so a freshly
        // loaded tree and a copied one run side by side.
        lib->create_phisic_obj(&w.world);
        cEntity* copy = place(lib.entity, &w.world, engine::Vec2(100, 100), GameObjStatic);
        float dt = 1.f / 60.f;
        for (int i = 0; i < 20; ++i) {
            for (cEntity* x : {lib.entity, copy}) {
                if (x->updatePicturePos(engine::Rect(0, 0, 1334, 750))) x->math_move(dt);
                else x->stop_phisics_speed(true);
                x->updateZsortPicture(i);
            }
            w.step();
        }
        copy->showAnimate("rope", 1, 1);
        copy->hidePicture();
        // The copy drops its joints before its bodies, while the library entity goes straight to
        // its bodies. Box2D deletes the joints attached to a destroyed body, so the second route
        // has to cope with joints that vanish along the way.
        copy->destroy_all_joints(&w.world);
        copy->destroy_all_body(&w.world);
        lib->destroy_all_body(&w.world);
        EXPECT_EQ(w.world.GetBodyCount(), 0);
        copy->release();
        drainPool();
    }
}

TEST(EntityLoad, MalformedPolygonsAreLeftOutAndTheRestIsBuilt) {
    struct Case { const char* file; int polygons; int sensors; };
    // Each row gives the number of solid polygons and of sensors expected on the body. Where both
    // are 0 the body must still exist.
    const Case cases[] = {
        {"malformed/bad_polygons.xml", 1, 0},   // only the valid quad; a 2-point sensor is skipped
        {"malformed/big_sensor.xml", 0, 0},     // more points than a polygon may have
        {"malformed/bad_fixtures.xml", 1, 0},   // only the 3-step triangle with 3 of 4 points
    };
    for (const Case& c : cases) {
        Loaded e(readFile(dataPath(c.file)));
        World w;
        e->create_phisic_obj(&w.world);
        ASSERT_NE(e->getBody(), nullptr) << c.file;
        int polygons = 0, sensors = 0;
        for (b2Fixture* f = e->getBody()->GetFixtureList(); f; f = f->GetNext()) {
            // Sensors are tested first, so a polygon used as a sensor is not counted among the
            // solid ones. A solid circle is counted in neither total.
            if (f->IsSensor()) ++sensors;
            else if (f->GetType() == b2Shape::e_polygon) ++polygons;
        }
        EXPECT_EQ(polygons, c.polygons) << c.file;
        EXPECT_EQ(sensors, c.sensors) << c.file;
    }
}

TEST(EntityLoad, UnparsableNumbersReachBox2DAsSafeValues) {
    Loaded e(readFile(dataPath("malformed/bad_numbers.xml")));
    World w;
    e->create_phisic_obj(&w.world);
    b2Body* b = e->getBody();
    ASSERT_NE(b, nullptr);
    // IsValid is Box2D's test for finite components. It is repeated after ten steps below, because
    // a bad mass, damping or speed could spoil the position only once the world integrates it.
    EXPECT_TRUE(b->GetPosition().IsValid());
    EXPECT_TRUE(std::isfinite(b->GetAngle()));
    EXPECT_EQ(e->categoryBits, 0x0008) << "an index outside the table reads as index 0";
    EXPECT_EQ(e->maskBits, 0xFFFF);
    EXPECT_EQ(b->GetFixtureList(), nullptr) << "a negative radius makes no circle";
    w.step(10);
    EXPECT_TRUE(b->GetPosition().IsValid());
}

// On loading, the parent's TypeEntinity decides the kind of its children: 4 makes both saws. On
// copying, each child goes by its own TypeEntinity, so A becomes a plain entity and B a button.
// The same child A is thus a saw in the library and plain in the copy.
TEST(EntityLoad, JointChildKindsComeFromTheParentWhenLoadedAndFromTheChildWhenCopied) {
    const std::string kids = entityXml("TypeBody=\"2\"", squareBody(8), "A") +
                             entityXml("TypeBody=\"2\" TypeEntinity=\"1\"", squareBody(8), "B");
    struct Case { int parentType; int libGameType; };
    // The value 50 stands for a kind that is not known, and it is expected to fall back to the
    // common kind just as 0 does.
    for (Case c : {Case{4, GameObjSaw}, Case{0, GameObjCommon}, Case{50, GameObjCommon}}) {
        Loaded lib(entityXml("TypeBody=\"0\" TypeEntinity=\"" + std::to_string(c.parentType) + "\"",
                             squareBody(16) + "<Joints>" + kids + "</Joints>"));
        ASSERT_EQ(lib->children.size(), 2u);
        EXPECT_EQ(lib->children[0]->gameType, c.libGameType) << c.parentType;
        EXPECT_EQ(lib->children[1]->gameType, c.libGameType) << c.parentType;
        if (c.parentType == 4) {
            EXPECT_EQ(lib->children[0]->linkId, -1);
        }

        cEntity* copy = new cEntity();
        copy->loadFromEntity(lib.entity);
        ASSERT_EQ(copy->children.size(), 2u);
        EXPECT_EQ(copy->children[0]->gameType, GameObjCommon) << "its own kind 0: a plain entity";
        EXPECT_EQ(copy->children[1]->gameType, GameObjButton) << "its own kind 1";
        copy->release();
    }
    drainPool();
}

TEST(EntityLoad, ADeeplyNestedJointTreeIsCutOff) {
    std::string xml;
    const int depth = 5000;
    // Each level opens an entity inside the Joints of the one before, and the second loop closes
    // them all, giving one chain 5000 deep.
    for (int i = 0; i < depth; ++i) xml += "<E><EntitySetting TypeBody=\"2\"/><Joints>";
    for (int i = 0; i < depth; ++i) xml += "</Joints></E>";
    Loaded e(xml);
    EXPECT_FALSE(e.complete);
    int levels = 0;
    // Follows the first child down to an entity without children. The root is not counted. The
    // test leaves the exact cut-off open: anywhere from 8 levels, enough for real trees, to 64,
    // which keeps the recursion shallow.
    for (cIdol* c = e.entity; !c->children.empty(); c = c->children[0]) ++levels;
    EXPECT_GE(levels, 8);
    EXPECT_LE(levels, 64);
    World w;
    // The shortened tree must still work as a normal entity: bodies are created, updated once and
    // destroyed.
    e->create_phisic_obj(&w.world);
    float dt = 1.f / 60.f;
    e->math_move(dt);
    e->destroy_all_body(&w.world);
    drainPool();
}
