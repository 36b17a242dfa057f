// Touch handling through the director's touch dispatcher: the four callbacks, clickAnyWhere,
// swallowing, blocking, the click sound and repeated events while pressed.
#include <string>
#include <vector>

#include "PictureFixture.h"
#include "audio/cMusic.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Sends touches through the director's dispatcher to pictures in the scene and compares the
// reports their callbacks leave in a global list. A touch counts when it falls on the picture's
// box, or inside touchRect once clickAnyWhere is on, and pictures added later are asked first. The
// callbacks are plain functions without user data, so they share g_reports and g_victim, which
// have to be reset before each test. Pictures must be shown before they are touched, since hidden,
// invisible or inactive ones report nothing.
struct Report {
    int status;
    void* sender;
    bool hasTouch;
    Vec2 at;
};
// In order of arrival, across all pictures. Tests empty it in mid-course to drop reports that only
// belong to their preparation.
std::vector<Report> g_reports;

void record(ePictureClickStatus status, void* sender, engine::Touch* touch, engine::EventTouch* event) {
    // hasTouch needs both the touch and the event. Repeated events come with neither, so the
    // location falls back to (-1, -1) instead of reading through a null pointer.
    g_reports.push_back({int(status), sender, touch != nullptr && event != nullptr,
                         touch ? touch->getLocation() : Vec2(-1, -1)});
}

// The picture that removeOnDown takes out of the scene. While it is null the callback only
// records, which lets a test choose the event that does the removal.
cPicture* g_victim = nullptr;
// Records first and removes afterwards, because the removal may destroy the sender. The touch flag
// and the location are fixed values here and say nothing about the event.
void removeOnDown(ePictureClickStatus status, void* sender, engine::Touch*, engine::EventTouch*) {
    g_reports.push_back({int(status), sender, true, Vec2()});
    if (g_victim) g_victim->removeFromParent();
}

// Reduces the reports to their status numbers, so that a whole sequence of events can be compared
// in one expectation.
std::vector<int> statuses() {
    std::vector<int> s;
    for (const Report& r : g_reports) s.push_back(r.status);
    return s;
}

class PictureTouch : public PictureTest {
protected:
    // The globals outlive a test, so a leftover report or a pointer to a destroyed picture would
    // leak into the next one.
    void SetUp() override {
        PictureTest::SetUp();
        g_reports.clear();
        g_victim = nullptr;
    }
    engine::TouchDispatcher& touches() { return engine::Director::getInstance().getTouchDispatcher(); }
    // A 64 x 64 picture centred on (400, 300), shown, with every callback.
    cPicture* button(const std::string& extra = "", bool allCallbacks = true) {
        // With this size and centre the box spans x from 368 to 432 and y from 268 to 332; the
        // points used in the tests are chosen around these edges.
        cPicture* p = load(pictureXml(texAttr("badge.png") + "Pos=\"400 300\" Rect=\"0 0 64 64\" " + extra));
        p->showPicture();
        if (allCallbacks)
            for (int s = 0; s < 4; ++s) p->setClickUpDownMoveCancell(record, ePictureClickStatus(s));
        return p;
    }
};

}  // namespace

TEST_F(PictureTouch, DownMoveUpInside) {
    cPicture* p = button();
    EXPECT_TRUE(p->touchEnabled);
    touches().touchDown(1, Vec2(400, 300));
    EXPECT_TRUE(p->pressed);
    touches().touchMove(1, Vec2(410, 310));
    // (420, 320) is 20 from the centre on both axes, inside the half size of 32, so the release
    // counts as a click.
    touches().touchUp(1, Vec2(420, 320));
    EXPECT_FALSE(p->pressed);
    ASSERT_EQ(statuses(), (std::vector<int>{PictureClickDown, PictureClickMove, PictureClickUp}));
    for (const Report& r : g_reports) {
        EXPECT_EQ(r.sender, static_cast<void*>(p));
        EXPECT_TRUE(r.hasTouch);
    }
    // Each report carries the location of its own event, not the point where the touch began.
    EXPECT_EQ(g_reports[2].at, Vec2(420, 320));
}

TEST_F(PictureTouch, TouchesOutsideReportNothing) {
    cPicture* p = button();
    // x = 300 lies left of the box's edge at 368.
    touches().touchDown(1, Vec2(300, 300));
    touches().touchMove(1, Vec2(301, 300));
    touches().touchUp(1, Vec2(302, 300));
    EXPECT_TRUE(g_reports.empty());
    EXPECT_FALSE(p->pressed);
}

TEST_F(PictureTouch, UpOutsideClearsPressedWithoutReport) {
    cPicture* p = button();
    touches().touchDown(1, Vec2(400, 300));
    // Neither the move nor the release is reported outside the box, but the release still has to
    // clear pressed, or the picture would stay pressed for good.
    touches().touchMove(1, Vec2(100, 100));
    touches().touchUp(1, Vec2(100, 100));
    EXPECT_EQ(statuses(), (std::vector<int>{PictureClickDown}));
    EXPECT_FALSE(p->pressed);
}

TEST_F(PictureTouch, OnlyAnUpCallbackStillPlaysTheClickSound) {
    cPicture* p = load(pictureXml(texAttr("badge.png") + "Pos=\"400 300\" Rect=\"0 0 64 64\"",
                                  "<Music><Sound file=\"sounds/click.wav\"/></Music>"));
    ASSERT_NE(p->music, nullptr);
    p->showPicture();
    p->setClickUpDownMoveCancell(record, PictureClickUp);
    // Forgets earlier audio calls, so that entry 0 below is the one caused by the touch.
    audio.clearCalls();
    touches().touchDown(1, Vec2(400, 300));
    EXPECT_TRUE(g_reports.empty());
    // Without a callback for down the picture does not become pressed, yet the sound plays and the
    // release is still reported. Neither may depend on pressed.
    EXPECT_FALSE(p->pressed);
    ASSERT_EQ(audio.calls().size(), 1u);
    EXPECT_EQ(audio.calls()[0].op, "play");
    EXPECT_EQ(audio.calls()[0].file, "sounds/click.wav");
    touches().touchUp(1, Vec2(400, 300));
    EXPECT_EQ(statuses(), (std::vector<int>{PictureClickUp}));
    // A down outside plays nothing.
    audio.clearCalls();
    touches().touchDown(2, Vec2(10, 10));
    EXPECT_TRUE(audio.calls().empty());
}

TEST_F(PictureTouch, ClickAnyWhereReportsDownAndMoveButNoUp) {
    cPicture* p = button();
    p->setClickAnyWhere(true);
    // Covers x from 0 to 500 and y from 0 to 700, so (100, 100) counts although it is far from the
    // picture's box.
    p->touchRect = Rect(0, 0, 500, 700);
    touches().touchDown(1, Vec2(100, 100));
    touches().touchMove(1, Vec2(120, 130));
    touches().touchMove(1, Vec2(900, 130));  // outside the rectangle: nothing
    touches().touchMove(1, Vec2(130, 140));
    touches().touchUp(1, Vec2(130, 140));
    // Two moves of three are inside the rectangle. The release at (130, 140) is inside it too but
    // off the picture, so it is not reported and only clears pressed.
    EXPECT_EQ(statuses(), (std::vector<int>{PictureClickDown, PictureClickMove, PictureClickMove}));
    EXPECT_FALSE(p->pressed);
}

TEST_F(PictureTouch, TouchRectCountsOnlyWithClickAnyWhere) {
    cPicture* p = button();
    p->touchRect = Rect(0, 0, 500, 700);
    // The same point as in the test before, this time without the flag: the picture's own box
    // decides and the rectangle is ignored.
    touches().touchDown(1, Vec2(100, 100));
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(PictureTouch, CancelOutsideIsReportedOnlyWithClickAnyWhere) {
    struct Case {
        bool anyWhere;
        Vec2 at;
        bool reported;
    } cases[] = {
        {false, Vec2(400, 300), true},
        {false, Vec2(10, 10), false},
        {true, Vec2(10, 10), true},
    };
    for (const Case& c : cases) {
        g_reports.clear();
        cPicture* p = button();
        p->setClickAnyWhere(c.anyWhere);
        touches().touchDown(1, Vec2(400, 300));
        touches().touchCancel(1, c.at);
        // Pressed is cleared in each of the three cases, even when the cancel itself is not
        // reported.
        EXPECT_FALSE(p->pressed);
        std::vector<int> want{PictureClickDown};
        if (c.reported) want.push_back(PictureClickCancel);
        EXPECT_EQ(statuses(), want) << c.anyWhere << " " << c.at.x;
        // A picture left in the scene would also answer the touches of the next case and add its
        // reports.
        p->removeFromParent();
    }
}

TEST_F(PictureTouch, CancelAlwaysStopsTheEventBehind) {
    cPicture* back = button();
    cPicture* front = button();  // added later: in front
    (void)back;
    touches().touchDown(1, Vec2(400, 300));
    // Drops whatever the down reported, so that the count below is about the cancel alone.
    g_reports.clear();
    touches().touchCancel(1, Vec2(400, 300));
    // Both pictures lie under the point and neither had swallowTouches set by the test, so a
    // single report means that the front one kept the cancel to itself.
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].sender, static_cast<void*>(front));
}

TEST_F(PictureTouch, SwallowingStopsPicturesBehind) {
    for (bool swallow : {false, true}) {
        g_reports.clear();
        cPicture* back = button();
        cPicture* front = button();
        front->swallowTouches = swallow;
        touches().touchDown(1, Vec2(400, 300));
        touches().touchMove(1, Vec2(401, 300));
        touches().touchUp(1, Vec2(401, 300));
        size_t fromBack = 0;
        // The comparison adds 1 for each report sent by the back picture; the rest are the front
        // picture's.
        for (const Report& r : g_reports) fromBack += r.sender == back;
        EXPECT_EQ(g_reports.size() - fromBack, 3u);
        // Without swallowing both pictures report down, move and up, six in all; with it only the
        // front picture's three remain.
        EXPECT_EQ(fromBack, swallow ? 0u : 3u);
        EXPECT_EQ(g_reports[0].sender, static_cast<void*>(front));  // front-most first
        back->removeFromParent();
        front->removeFromParent();
    }
}

TEST_F(PictureTouch, BlockedPicturesIgnoreTouches) {
    enum Block { Inactive, Invisible, ParentInvisible, Hidden };
    for (Block b : {Inactive, Invisible, ParentInvisible, Hidden}) {
        g_reports.clear();
        engine::Node* holder = engine::Node::create();
        scene->addChild(holder);
        cPicture* p = load(pictureXml(texAttr("badge.png") + "Pos=\"400 300\" Rect=\"0 0 64 64\""), false, holder);
        p->showPicture();
        for (int s = 0; s < 4; ++s) p->setClickUpDownMoveCancell(record, ePictureClickStatus(s));
        if (b == Inactive) p->activate_action(false);
        if (b == Invisible) p->setVisible(false);
        // The picture's own visible flag stays on here, so the check has to look at its ancestors
        // as well.
        if (b == ParentInvisible) holder->setVisible(false);
        // No hide step is set, so the picture is Hidden at once and no transition is under way
        // when the touch arrives.
        if (b == Hidden) p->hidePicture();
        touches().touchDown(1, Vec2(400, 300));
        touches().touchMove(1, Vec2(401, 300));
        touches().touchUp(1, Vec2(401, 300));
        EXPECT_TRUE(g_reports.empty()) << b;
        // Takes the picture out together with its holder, so that it cannot answer in the next
        // round.
        holder->removeFromParent();
    }
    // Activated again, it reports.
    cPicture* p = button();
    p->activate_action(false);
    p->activate_action(true);
    EXPECT_FALSE(p->inactive);
    touches().touchDown(1, Vec2(400, 300));
    EXPECT_EQ(statuses(), (std::vector<int>{PictureClickDown}));
}

TEST_F(PictureTouch, HitBoxFollowsScaleAndVisibleNestedPictures) {
    cPicture* p = load(pictureXml(texAttr("badge.png") + "Pos=\"400 300\" Rect=\"0 0 64 64\" Scale=\"2 2\"",
                                  "<Pictures><N><Picture " + texAttr("badge.png") +
                                      "Pos=\"200 32\" Rect=\"0 0 64 64\"/></N></Pictures>"));
    // 128 x 128 around (400, 300); the nested picture sits at sprite point (200, 32),
    // world (400 - 64 + 400, 300 - 64 + 64) = (736, 300), while it is hidden it does not count.
    Rect box = p->getTouchBox();
    // Half of 64 * 2 is 64, so the box runs from 400 - 64 = 336 to 400 + 64 = 464.
    EXPECT_NEAR(box.getMinX(), 336.f, 1e-3f);
    EXPECT_NEAR(box.getMaxX(), 464.f, 1e-3f);
    p->showPicture();
    // The box is a value computed at the call, so it has to be fetched again after the nested
    // picture has become visible.
    box = p->getTouchBox();
    // The parent's scale doubles the nested picture too: its half width is 64, which puts its
    // right edge at 800.
    EXPECT_NEAR(box.getMaxX(), 736.f + 64.f, 1e-3f);
    for (int s = 0; s < 4; ++s) p->setClickUpDownMoveCancell(record, ePictureClickStatus(s));
    // x = 760 is beyond the picture's own edge at 464 and is hit only through the nested picture.
    touches().touchDown(1, Vec2(760, 300));
    EXPECT_EQ(statuses(), (std::vector<int>{PictureClickDown}));
}

TEST_F(PictureTouch, RepeatWhilePressedFiresEveryFrameWithoutTouch) {
    cPicture* p = button();
    p->repeatWhilePressed = true;
    touches().touchDown(1, Vec2(400, 300));
    // Removes the report of the real touch, which has a touch object, so that only the repeated
    // ones are left.
    g_reports.clear();
    frames(3);
    // Each of the three frames gives a down followed by a move, with null for touch and event.
    ASSERT_EQ(statuses(), (std::vector<int>{PictureClickDown, PictureClickMove, PictureClickDown, PictureClickMove,
                                            PictureClickDown, PictureClickMove}));
    for (const Report& r : g_reports) EXPECT_FALSE(r.hasTouch);
    touches().touchUp(1, Vec2(400, 300));
    g_reports.clear();
    frames(3);
    EXPECT_TRUE(g_reports.empty());
    // A cancel ends it as well.
    touches().touchDown(2, Vec2(400, 300));
    // The cancel lies outside the box and is not reported, but it must still end the repetition.
    touches().touchCancel(2, Vec2(10, 10));
    g_reports.clear();
    frames(2);
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(PictureTouch, StatusOutsideTheFourStoresNothing) {
    cPicture* p = button("", false);
    // The callbacks have four slots, so 7 and -1 would write outside them. Such a status is
    // dropped, although touch handling is still switched on.
    p->setClickUpDownMoveCancell(record, ePictureClickStatus(7));
    p->setClickUpDownMoveCancell(record, ePictureClickStatus(-1));
    EXPECT_TRUE(p->touchEnabled);
    for (PictureClickCallback cb : p->callbacks) EXPECT_EQ(cb, nullptr);
    // The listener is installed once however often callbacks are set.
    size_t listeners = touches().listenerCount();
    p->setClickUpDownMoveCancell(record, PictureClickDown);
    p->setTouchEnabled(false);
    // Switching touches off leaves the listener installed, just as setting another callback does
    // not add a second one.
    EXPECT_EQ(touches().listenerCount(), listeners);
}

TEST_F(PictureTouch, PictureWithoutSpriteIgnoresTouches) {
    cPicture* p = cPicture::create();
    scene->addChild(p);
    for (int s = 0; s < 4; ++s) p->setClickUpDownMoveCancell(record, ePictureClickStatus(s));
    p->clickAnyWhere = true;
    // The rectangle contains the touch and clickAnyWhere is on, so the missing sprite is the only
    // thing that keeps the down and the cancel from being reported.
    p->touchRect = Rect(0, 0, 1334, 750);
    touches().touchDown(1, Vec2(400, 300));
    touches().touchCancel(1, Vec2(400, 300));
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(PictureTouch, CallbackMayRemoveThePicture) {
    cPicture* p = button("", false);
    p->setClickUpDownMoveCancell(removeOnDown, PictureClickDown);
    // With swallowing on, the picture takes the touch and leaves the scene within the same event,
    // so handling must survive the callback destroying its sender.
    p->swallowTouches = true;
    g_victim = p;
    size_t before = touches().listenerCount();
    touches().touchDown(1, Vec2(400, 300));
    EXPECT_EQ(g_reports.size(), 1u);
    g_victim = nullptr;
    frames(1);  // the picture is gone; its listener too
    EXPECT_EQ(touches().listenerCount(), before - 1);
    // The finger that went down on the removed picture is lifted; the dispatcher must cope with a
    // touch whose listener has gone.
    touches().touchUp(1, Vec2(400, 300));
}

TEST_F(PictureTouch, RepeatedCallbackMayRemoveThePicture) {
    cPicture* p = button("", false);
    p->setClickUpDownMoveCancell(removeOnDown, PictureClickDown);
    p->repeatWhilePressed = true;
    touches().touchDown(1, Vec2(400, 300));
    // Set only after the touch, so the down on contact just records and the removal happens inside
    // a repeated callback during a frame.
    g_victim = p;
    // The first frame's repeat removes the picture. Nothing may follow, neither in the rest of
    // that update nor in the second frame.
    frames(2);
    EXPECT_EQ(g_reports.size(), 2u);  // the touch, then one repeat
    g_victim = nullptr;
}
