// Movement controllers: path following, freezing, random wandering, spin.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "entities/movement/cGravityMove.h"
#include "entities/movement/cPathMove.h"
#include "entities/movement/cRandomeMove.h"
#include "data/cXmlNode.h"
#include "engine/Random.h"

namespace {

// Keeps the parsed document alive. pugixml nodes are handles into the document, so an XmlDoc has
// to outlive the nodes taken from it.
struct XmlDoc {
    pugi::xml_document doc;
    // EXPECT and not ASSERT, because gtest's fatal checks return from the function and can't be
    // used in a constructor.
    explicit XmlDoc(const std::string& text) { EXPECT_TRUE(doc.load_string(text.c_str())); }
    // Returned by value, while loadXML takes a pointer, so the tests first store the node in a
    // local variable.
    cXmlNode node() { return cXmlNode(doc.document_element()); }
};

// A path over the given pixel points.
std::string pathXml(const std::vector<b2Vec2>& px, float speed, const std::string& extra = "") {
    // extra is placed among the PathMove attributes, so a test can add settings such as RotateMode
    // without building the XML itself.
    std::string s = "<Move><PathMove SpeedNormal=\"" + std::to_string(speed) + "\" " + extra + "><Path>";
    for (const b2Vec2& p : px) s += "<p Pos=\"" + std::to_string(p.x) + " " + std::to_string(p.y) + "\"/>";
    return s + "</Path></PathMove></Move>";
}

// Moves a point the way a body would: velocity from the controller each frame.
// Returns the order in which the controller picked its targets.
std::vector<int> drive(cPathMove& m, b2Vec2& pos, int frames, float dt = 1.f / 60.f) {
    std::vector<int> visited;
    // The target already chosen at the start is not recorded, only later changes are. A path that
    // begins by heading for point 1 therefore gives 2 as its first entry.
    int last = m.getPointIndex();
    for (int i = 0; i < frames; ++i) {
        // The order matters: the controller is told where the body is, then decides on target and
        // velocity, and only then is the point moved. pos is changed in place, so a later call
        // carries on from where this one ended.
        m.updatePos(pos, m.get_Angle());
        m.updateMove(dt);
        pos += dt * m.get_LinearVelocity();
        if (m.getPointIndex() != last) {
            last = m.getPointIndex();
            visited.push_back(last);
        }
    }
    return visited;
}

}  // namespace

// Points are divided by 32 on loading: 32 px becomes 1 m and 320 px becomes 10 m. The controller
// stands on point 0, so its first target is index 1.
TEST(PathMove, StartsAtFirstPointHeadingForTheSecond) {
    XmlDoc x(pathXml({{32, 0}, {320, 0}, {320, 320}}, 60));
    cXmlNode n = x.node();
    cPathMove m;
    EXPECT_EQ(m.loadXML(&n), 0);
    ASSERT_EQ(m.getPoints().size(), 3u);
    EXPECT_FLOAT_EQ(m.getPoints()[1].x, 10.f);  // pixels -> metres
    EXPECT_FLOAT_EQ(m.get_position().x, 1.f);
    EXPECT_EQ(m.getPointIndex(), 1);
    EXPECT_FLOAT_EQ(m.getTarget().x, 10.f);
}

TEST(PathMove, FourPointLoopVisitsPointsInOrder) {
    XmlDoc x(pathXml({{0, 0}, {320, 0}, {320, 320}, {0, 320}}, 300));
    cXmlNode n = x.node();
    cPathMove m;
    m.loadXML(&n);
    b2Vec2 pos = m.get_position();
    std::vector<int> visited = drive(m, pos, 1200);
    ASSERT_GE(visited.size(), 5u);
    // After the last index, 3, the loop wraps to 0 and goes round again. At least five changes are
    // needed to see the wrap and the start of the second lap.
    const int expected[] = {2, 3, 0, 1, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(visited[size_t(i)], expected[i]) << "step " << i;
    EXPECT_EQ(m.getDirectionType(), MoveDirLoop);
}

TEST(PathMove, ForwardStopsAtTheEndAndBackwardReturnsToTheStart) {
    XmlDoc x(pathXml({{0, 0}, {320, 0}}, 300));
    cXmlNode n = x.node();
    cPathMove m;
    m.loadXML(&n);
    // The direction is changed from the default loop, which would send the point back to index 0
    // on arrival. Going forward, the controller switches itself to stop at the last point and
    // keeps that index.
    m.setTypeDirectionMove(MoveDirForward);
    b2Vec2 pos = m.get_position();
    drive(m, pos, 600);
    EXPECT_EQ(m.getDirectionType(), MoveDirStop);
    EXPECT_EQ(m.getPointIndex(), 1);
    EXPECT_NEAR(pos.x, 10.f, 0.15f);
    m.updateMove(1.f / 60.f);
    EXPECT_EQ(m.get_LinearVelocity(), b2Vec2(0, 0)) << "a stopped path answers no velocity";

    // Setting a direction also restarts a stopped path, with the previous point as the new target.
    // pos still holds the end of the first drive, so this run covers the whole way back.
    m.setTypeDirectionMove(MoveDirBackward);
    EXPECT_EQ(m.getDirectionType(), MoveDirBackward);
    EXPECT_EQ(m.getPointIndex(), 0);
    drive(m, pos, 600);
    EXPECT_EQ(m.getDirectionType(), MoveDirStop);
    EXPECT_EQ(m.getPointIndex(), 0);
    EXPECT_NEAR(pos.x, 0.f, 0.15f);
}

// Loop is already the direction after loading. Setting it again must not pick a new target, or a
// repeated call would make the body skip points.
TEST(PathMove, SameDirectionTypeChangesNothing) {
    XmlDoc x(pathXml({{0, 0}, {320, 0}, {640, 0}}, 60));
    cXmlNode n = x.node();
    cPathMove m;
    m.loadXML(&n);
    m.setTypeDirectionMove(MoveDirLoop);
    EXPECT_EQ(m.getPointIndex(), 1);
    EXPECT_EQ(m.getDirectionType(), MoveDirLoop);
}

TEST(PathMove, FrozenAnswersNoVelocityAndStopsItsClock) {
    XmlDoc x(pathXml({{0, 0}, {320, 0}}, 60, "RotateMode=\"1\" RotateSpeed=\"3\""));
    cXmlNode n = x.node();
    cPathMove m;
    m.loadXML(&n);
    m.updateMove(0.1f);
    EXPECT_GT(m.get_LinearVelocity().x, 0.f);
    // The controller answers the spin already multiplied by the frame time: 3 * 0.1 = 0.3.
    EXPECT_FLOAT_EQ(m.get_AngularVelocity(), 0.3f);
    const float t = m.getTimer();
    m.freeze(true);
    // One second passes in frozen frames, yet the timer must keep the value it had before. After
    // unfreezing, the path continues without being loaded again.
    for (int i = 0; i < 10; ++i) m.updateMove(0.1f);
    EXPECT_EQ(m.get_LinearVelocity(), b2Vec2(0, 0));
    EXPECT_FLOAT_EQ(m.get_AngularVelocity(), 0.f);
    EXPECT_FLOAT_EQ(m.getTimer(), t);
    m.freeze(false);
    m.updateMove(0.1f);
    EXPECT_GT(m.get_LinearVelocity().x, 0.f);
}

TEST(PathMove, OvershootOnXIsSnappedBackSoArrivalIsSeen) {
    XmlDoc x(pathXml({{0, 0}, {320, 0}, {320, 320}}, 60));
    cXmlNode n = x.node();
    cPathMove m;
    m.loadXML(&n);
    // The body flew 2 m past the target on x, and is 0.1 m off on y.
    m.updatePos(b2Vec2(12.f, 0.1f), 0.f);
    // The target is (10, 0) and the body is at (12, 0.1), about 2 m away, which is too far to
    // count as arrived. With x put back to 10, just 0.1 m remains and the next point is chosen.
    // Without this, a fast body could fly past its target and keep going.
    m.updateMove(1.f / 60.f);
    EXPECT_EQ(m.getPointIndex(), 2);
}

TEST(PathMove, PositionChangeModeIgnoresTheBody) {
    XmlDoc x(pathXml({{0, 0}, {320, 0}}, 60, "PositionChangeMode=\"1\""));
    cXmlNode n = x.node();
    cPathMove m;
    m.loadXML(&n);
    // In this mode the controller keeps its own position, so what the body reports must not
    // overwrite it.
    m.updatePos(b2Vec2(5.f, 5.f), 1.f);
    EXPECT_EQ(m.get_position(), b2Vec2(0, 0));
}

TEST(PathMove, CorrectPosShiftsEveryPointAndRestarts) {
    XmlDoc x(pathXml({{0, 0}, {320, 0}}, 60));
    cXmlNode n = x.node();
    cPathMove m;
    m.loadXML(&n);
    // The shift is given in pixels: 64 and 32 become 2 m and 1 m, so point 1 moves from (10, 0) to
    // (12, 1). The position returns to the first point, now at x = 2.
    m.correct_pos(b2Vec2(64.f, 32.f));
    EXPECT_FLOAT_EQ(m.getPoints()[1].x, 12.f);
    EXPECT_FLOAT_EQ(m.getPoints()[1].y, 1.f);
    EXPECT_FLOAT_EQ(m.get_position().x, 2.f);
    EXPECT_EQ(m.getPointIndex(), 1);
}

TEST(PathMove, EmptyOrMissingPathIsHarmless) {
    // Three ways to end up without points: no PathMove at all, a PathMove without a Path, and an
    // empty Path with a speed that is not a number. Each call below must cope with an empty list
    // and not index into it.
    const char* docs[] = {"<Move/>", "<Move><PathMove SpeedNormal=\"5\"/></Move>",
                          "<Move><PathMove SpeedNormal=\"x\"><Path/></PathMove></Move>"};
    for (const char* d : docs) {
        XmlDoc x(d);
        cXmlNode n = x.node();
        cPathMove m;
        m.loadXML(&n);
        m.updatePos(b2Vec2(1.f, 0.f), 0.f);
        m.updateMove(0.1f);
        m.detectCollisenWall();
        m.setTypeDirectionMove(MoveDirForward);
        EXPECT_TRUE(m.getPoints().empty()) << d;
    }
    cPathMove m;
    // A null node is accepted and gives the same 0 as a normal load.
    EXPECT_EQ(m.loadXML(nullptr), 0);
}

TEST(PathMove, SinglePointPathTargetsItself) {
    XmlDoc x(pathXml({{64, 64}}, 60));
    cXmlNode n = x.node();
    cPathMove m;
    m.loadXML(&n);
    // There is no second point to head for, so the index stays inside the list at 0 and arriving
    // does not move it on.
    EXPECT_EQ(m.getPointIndex(), 0);
    b2Vec2 pos = m.get_position();
    drive(m, pos, 10);
    EXPECT_EQ(m.getPointIndex(), 0);
}

TEST(RandomeMove, TimeOutChoosesANewTargetEvenIfTheOldOneWasNotReached) {
    // A fixed seed makes the random choices the same on each run.
    engine::Random::seed(7);
    XmlDoc x("<Move><RandomeMove SpeedNormal=\"2\" SpeedFast=\"4\" TimeOutMove=\"2\"/></Move>");
    cXmlNode n = x.node();
    cRandomeMove m;
    m.loadXML(&n);
    m.updatePos(b2Vec2(0.f, 0.f), 0.f);
    m.detectCollisenWall();  // first target
    const b2Vec2 first = m.getTarget();
    EXPECT_GE(first.x, 50.f);
    EXPECT_LE(first.x, 299.f);
    EXPECT_GE(first.y, 50.f);
    EXPECT_LE(first.y, 449.f);
    // The body never moves: only the timeout can change the target.
    int frames = 0;
    // The cap of 1000 frames ends the loop if the target is never replaced. Eight frames of 0.25 s
    // make exactly 2 s, which is not yet past the timeout, so the change comes on the ninth. 0.25
    // is exact in binary, so the sum has no rounding error. Choosing a target also sets the timer
    // back to 0.
    while (m.getTarget() == first && frames < 1000) {
        m.updatePos(b2Vec2(0.f, 0.f), 0.f);
        m.updateMove(0.25f);
        ++frames;
    }
    EXPECT_EQ(frames, 9) << "2 s of 0.25 s frames, chosen on the first frame past the timeout";
    EXPECT_FLOAT_EQ(m.getTimer(), 0.f);
}

TEST(RandomeMove, VelocityPointsAtTheTargetWithTheChosenSpeed) {
    engine::Random::seed(3);
    XmlDoc x("<Move><RandomeMove SpeedNormal=\"2\" SpeedFast=\"4\" TimeOutMove=\"100\"/></Move>");
    cXmlNode n = x.node();
    cRandomeMove m;
    m.loadXML(&n);
    m.updatePos(b2Vec2(0.f, 0.f), 0.f);
    m.detectCollisenWall();
    m.updateMove(0.01f);
    const b2Vec2 v = m.get_LinearVelocity();
    // The controller picks one of two speeds, and isFast tells which, so the test holds for either
    // choice. The long timeout keeps the target from changing in between.
    EXPECT_NEAR(v.Length(), m.isFast() ? 4.f : 2.f, 1e-4f);
    const b2Vec2 t = m.getTarget();
    // The body is at the origin, so the target's coordinates are also the direction to it. The
    // cross product of two parallel vectors is 0.
    EXPECT_NEAR(v.x * t.y - v.y * t.x, 0.f, 1e-3f) << "parallel to the target direction";
}

TEST(RandomeMove, PassingTheTargetHorizontallyPicksANewOne) {
    engine::Random::seed(5);
    XmlDoc x("<Move><RandomeMove SpeedNormal=\"2\" TimeOutMove=\"100\"/></Move>");
    cXmlNode n = x.node();
    cRandomeMove m;
    m.loadXML(&n);
    m.updatePos(b2Vec2(0.f, 0.f), 0.f);
    m.detectCollisenWall();
    const b2Vec2 first = m.getTarget();
    m.updateMove(0.01f);
    // The body is put 1 m beyond the target on x but left at y = 0, while targets have a y of at
    // least 50. It is nowhere near the target, so passing it on x alone is enough. The timer
    // reading 0 and not 0.02 is the sign that a new target was chosen.
    m.updatePos(b2Vec2(first.x + 1.f, 0.f), 0.f);
    m.updateMove(0.01f);
    EXPECT_FLOAT_EQ(m.getTimer(), 0.f);
}

TEST(RandomeMove, WithoutSpeedsAnswersZero) {
    engine::Random::seed(1);
    XmlDoc x("<Move><RandomeMove TimeOutMove=\"10\"/></Move>");
    cXmlNode n = x.node();
    cRandomeMove m;
    m.loadXML(&n);
    // detectCollisenWall is not called first here, so the update also has to work when no target
    // was requested beforehand.
    m.updateMove(0.1f);
    m.updateMove(0.1f);
    EXPECT_EQ(m.get_LinearVelocity(), b2Vec2(0, 0));
}

TEST(GravityMove, SpinIsScaledByFrameTimeAndReversedByAWall) {
    struct Case { const char* xml; bool rotate; float speed; };
    // RotateMode decides whether there is any spin: the second row has a speed of 6 but must
    // answer 0.
    const Case cases[] = {
        {"<Move><GravityMove RotateMode=\"true\" RotateSpeed=\"6\"/></Move>", true, 6.f},
        {"<Move><GravityMove RotateSpeed=\"6\"/></Move>", false, 6.f},
        {"<Move/>", false, 0.f},
    };
    for (const Case& c : cases) {
        XmlDoc x(c.xml);
        cXmlNode n = x.node();
        cGravityMove m;
        m.loadXML(&n);
        EXPECT_EQ(m.get_rotate_mode(), c.rotate) << c.xml;
        m.updateMove(0.5f);
        // For the first row this is 6 * 0.5 = 3. Touching a wall flips the sign, and the next
        // updateMove gives -3.
        EXPECT_FLOAT_EQ(m.get_AngularVelocity(), c.rotate ? c.speed * 0.5f : 0.f) << c.xml;
        m.detectCollisenWall();
        m.updateMove(0.5f);
        EXPECT_FLOAT_EQ(m.get_AngularVelocity(), c.rotate ? -c.speed * 0.5f : 0.f) << c.xml;
        EXPECT_EQ(m.get_LinearVelocity(), b2Vec2(0, 0));
        EXPECT_FLOAT_EQ(m.getTimer(), 1.f);
    }
}
