// The egg's named sounds reach the board's positional sounds.
#include "PlayerFixture.h"

using namespace playertest;

namespace {

// Checks which level sounds the egg's actions put on the board's activeSounds list, how many, and
// with what duration and reach. Each test settles the egg, empties the list, triggers an action
// and counts the entries by name through queued(). The emptying has to follow any setup that can
// itself make a sound, or the counts would include it. Some tests also write the board's clock or
// jump state directly, so that a press is judged at a chosen moment.
class EggSounds : public PlayerFixture {
protected:
    // Positional sounds queued with the level sound `name`, and the last of them.
    int queued(const std::string& name, const sSoundVolumeEffect** last = nullptr) const {
        int n = 0;
        for (const sSoundVolumeEffect& s : board->activeSounds) {
            if (s.libIndex < 0 || s.libIndex >= int(board->levelSoundLib.size())) continue;
            if (board->levelSoundLib[size_t(s.libIndex)].name != name) continue;
            ++n;
            // Points into activeSounds, so read it before that list changes again; with no match
            // it stays as the caller set it, hence the nullptr starts.
            if (last) *last = &s;
        }
        return n;
    }
};

}  // namespace

TEST_F(EggSounds, AJumpSoundsAtMostOnceInFourTenthsOfASecond) {
    settle();
    board->activeSounds.clear();
    egg()->lastJumpSoundTime = board->statusTime - 1.f;
    tap(board->picJump);
    const sSoundVolumeEffect* s = nullptr;
    EXPECT_EQ(queued("jump", &s), 1);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->everywhere);
    EXPECT_FALSE(s->loop);
    EXPECT_FLOAT_EQ(s->remaining, 1.5f);
    EXPECT_EQ(s->position, egg()->picture->pos);
    // An air jump 0.55 s later sounds again; a jump within 0.4 s of it would not.
    frames(33);
    tap(board->picJump);
    EXPECT_EQ(queued("jump"), 2);
    // Makes another air jump allowed at once, so the count staying at 2 comes from the 0.4 s sound
    // limit and not from a refused jump.
    board->players.airJump = true;
    board->players.lastGroundTime = board->statusTime - 1.f;
    tap(board->picJump);
    EXPECT_EQ(queued("jump"), 2);
}

struct sSoundCase {
    const char* action;
    const char* sound;
    float seconds;
    bool everywhere;
};

class ActionSounds : public EggSounds, public ::testing::WithParamInterface<sSoundCase> {};

TEST_P(ActionSounds, PlayTheirSound) {
    settle();
    board->activeSounds.clear();
    const std::string action = GetParam().action;
    if (action == "fire") {
        profile->levelBones = 1;
        tap(board->picFire);
    } else if (action == "ghost") {
        egg()->setTypePlayer(PlayerGhost);
    } else if (action == "fly") {
        egg()->setTypePlayer(PlayerFly);
    } else if (action == "dead") {
        board->EggDead(0);
    }
    // No frame has run since the action, so the remaining time is still the full duration.
    const sSoundVolumeEffect* s = nullptr;
    ASSERT_EQ(queued(GetParam().sound, &s), 1);
    EXPECT_FLOAT_EQ(s->remaining, GetParam().seconds);
    EXPECT_EQ(s->everywhere, GetParam().everywhere);
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionSounds,
                         ::testing::Values(sSoundCase{"fire", "fire", 1.5f, true},
                                           sSoundCase{"ghost", "ghost", 2.5f, true},
                                           sSoundCase{"fly", "fly", 2.5f, true},
                                           sSoundCase{"dead", "dead", 1.5f, true}),
                         [](const ::testing::TestParamInfo<sSoundCase>& param) {
                             // Becomes the test's name suffix, so each action must be unique and
                             // made of letters, digits or underscores.
                             return std::string(param.param.action);
                         });

TEST_F(EggSounds, ALandingSoundsOnce) {
    settle();
    putEgg(engine::Vec2(400.f, 500.f));
    board->activeSounds.clear();
    frames(60);
    EXPECT_EQ(queued("fall"), 1);
}

TEST_F(EggSounds, CallingForHelpSoundsWithEveryHop) {
    settle();
    board->activeSounds.clear();
    board->setPlayerStatus(PlayerStatusHelp);
    // 190 frames are about 3.17 s, just past the first hop.
    frames(60 * 3 + 10);  // the first hop comes after 3 s
    const sSoundVolumeEffect* s = nullptr;
    EXPECT_EQ(queued("help", &s), 1);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->everywhere);
    EXPECT_EQ(queued("jump"), 0);  // a forced jump is not a jump of the player's own
}

TEST_F(EggSounds, AForcedJumpWhileFlyingIsASilentFlap) {
    settle();
    egg()->setTypePlayer(PlayerFly);
    ASSERT_NE(egg()->fly, nullptr);
    board->statusTime = 10.f;  // long after the last flap
    // Turning into the flying egg queues "fly" itself, so the list is emptied after that change.
    board->activeSounds.clear();
    board->setPlayerJump();
    EXPECT_TRUE(egg()->fly->flapping);
    EXPECT_EQ(queued("fly"), 0);
    // The jump button's flap sounds.
    board->statusTime = 20.f;
    tap(board->picJump);
    EXPECT_EQ(queued("fly"), 1);
}
