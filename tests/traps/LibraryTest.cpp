// The shipped trap library: it passes the content check, and every template is placed by
// the board as the kind it is made for, with the fixture ids those kinds look for.
#include "TrapsFixture.h"
#include "entities/traps/cEnButton.h"
#include "entities/traps/cEnPress.h"
#include "entities/traps/cEnSpikes.h"
#include "entities/traps/cEnTeleport.h"
#include "support/EggRun.h"

using namespace trapstest;

TEST(TrapLibrary, PassesTheContentCheck) {
    const std::string root = std::string(EGG_SOURCE_DIR) + "/content";
    // Runs the egg tool's lint command as a separate process. The paths are shell-quoted so that a
    // source directory with spaces still works.
    const EggResult r = runEgg("lint --content " + shellQuote(root) + " " +
                               shellQuote(root + "/hd/levels/lib_traps.xml"));
    EXPECT_EQ(r.status, 0) << r.output;
    // Checked besides the exit status, so an error line printed by a run that ends with status 0
    // fails the test too.
    EXPECT_EQ(r.output.find("error:"), std::string::npos) << r.output;
}

class TrapLibraryTest : public TrapsFixture {
protected:
    void SetUp() override {
        TrapsFixture::SetUp();
        loadLevel("line_bridges.xml");
    }
    // Builds a level record by hand, so a template can be placed without a level file naming it.
    // The type picks the entity class and kindType its variant. Everything placed here shares link
    // 99.
    cEntity* place(const char* name, eTypeObjectInLine type, int kind, engine::Vec2 at) {
        sObjectInLine record;
        record.type = type;
        record.name = name;
        record.kindType = kind;
        record.startPos = at;
        record.linkId = 99;
        return board->addLineObjectToGame(record, false, 0.f);
    }
    // Walks the body's linked list of fixtures and compares the id of the object attached to each
    // one.
    static bool hasFixture(cIdol* e, int id) {
        for (b2Fixture* f = e->getBody()->GetFixtureList(); f; f = f->GetNext())
            if (cGamePhisicObj::of(f)->id == id) return true;
        return false;
    }
};

TEST_F(TrapLibraryTest, EveryTemplateBuildsItsKind) {
    struct Case {
        const char* name;
        eTypeObjectInLine type;
        int kind;
        // Joints the finished entity must own: 0 for a single body, 1 for a lever with its handle,
        // 2 for the press with a saw.
        size_t joints;
    };
    const Case cases[] = {
        {"trap_plate", LineButton, 0, 0},     {"trap_pitstop", LineButton, 8, 0},
        {"trap_lift", LineButton, 6, 0},      {"trap_lever", LineButton, 7, 1},
        {"trap_lever4", LineButton, 10, 1},   {"trap_exit", LineButton, 5, 0},
        {"trap_bridge", LineBridge, 0, 0},    {"trap_door", LineBridge, 2, 0},
        {"trap_spikes", LineSpikes, 0, 0},    {"trap_spikes_turn", LineSpikes, 1, 1},
        {"trap_saw", LineSaw, 0, 0},          {"trap_press", LinePress, 0, 1},
        {"trap_press_saw", LinePress, 2, 2},  {"trap_cube", LineCube, 0, 0},
        {"trap_block", LineGravity, 0, 0},    {"trap_trigger", LineTrigger, 0, 0},
        {"trap_teleport", LineTeleport, 0, 0}, {"bullet_fireball", LineBullet, 0, 0},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // x grows before it is used, so the first template stands at 150, the second at 300 and
        // the eighteenth at 2700, all in one world and spread apart.
        cEntity* e = place(c.name, c.type, c.kind, engine::Vec2(x += 150.f, 700.f));
        // These two are assertions because the lines after them read through the pointers.
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->getBody(), nullptr);
        EXPECT_EQ(e->joints.size(), c.joints);
        EXPECT_NE(e->picture, nullptr);
    }
    // The templates have only been built so far; ten frames also run them side by side.
    frames(10);
}

TEST_F(TrapLibraryTest, FixtureIdsTheKindsLookFor) {
    // The kinds find their working parts by fixture id, so a template whose ids differ would build
    // normally and then do nothing. The ids are taken from the classes, not repeated as numbers.
    cEntity* spikes = place("trap_spikes", LineSpikes, 0, engine::Vec2(100.f, 700.f));
    EXPECT_TRUE(hasFixture(spikes, cEnSpikes::kDeadlyFixture));
    EXPECT_TRUE(hasFixture(spikes, cEnSpikes::kShowFixture));
    cEntity* pad = place("trap_teleport", LineTeleport, 0, engine::Vec2(300.f, 700.f));
    EXPECT_TRUE(hasFixture(pad, cEnTeleport::kPadFixture));
    // Joint children of spikes and presses are of their parent's class and kind.
    cEntity* turning = place("trap_spikes_turn", LineSpikes, 1, engine::Vec2(500.f, 700.f));
    // at(0) throws if the template made no child, and the cast gives null if the child is of
    // another class; both fail the test.
    auto* bar = dynamic_cast<cEnSpikes*>(turning->children.at(0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kindType, 1);
    // The tag on the child's body is checked apart from its class, since contacts are told apart
    // by tag.
    EXPECT_EQ(bar->bodyTag.type, GameObjSpikes);
    cEntity* press = place("trap_press", LinePress, 1, engine::Vec2(700.f, 700.f));
    auto* head = dynamic_cast<cEnPress*>(press->children.at(0));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->kindType, 1);
    EXPECT_EQ(head->bodyTag.type, GameObjPress);
}

TEST_F(TrapLibraryTest, EveryNamedSoundIsInTheLevelSoundLibrary) {
    const char* names[] = {"trap_lever", "trap_cast", "trap_pit", "trap_press", "trap_saw", "trap_op", "trap_cl",
                           "trap_fall", "trap_touch", "trap_crash", "trap_prefall", "trap_tel"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        const int index = board->findSoundLibIndex(n);
        // Index 0 fails here as well as a negative one, so a sound has to be found at 1 or above.
        ASSERT_GT(index, 0);
        EXPECT_NE(board->getSoundLib(index), nullptr);
    }
}
