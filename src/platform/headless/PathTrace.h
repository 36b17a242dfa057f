#pragma once
// The way the egg goes through a level while a session plays: its position sampled after every
// frame (in world pixels), split into pieces where it vanishes or jumps (a death, a teleport),
// and a mark at each death, each pit stop reached and the win.
#include <vector>

#include "engine/Types.h"

class cBoard;

class PathTrace {
public:
    enum MarkKind { Death, PitStop, Win };
    struct Mark {
        MarkKind kind;
        engine::Vec2 at;
        long frame;
    };
    // A jump longer than this within one frame starts a new piece (a teleport).
    static constexpr float kJump = 160.f;

    // Looks at the board after frame `frame` has run (null: no board up).
    void sample(const cBoard* board, long frame);

    const std::vector<std::vector<engine::Vec2>>& pieces() const { return pieces_; }
    const std::vector<Mark>& marks() const { return marks_; }
    bool won() const { return won_; }
    long samples() const { return samples_; }

private:
    std::vector<std::vector<engine::Vec2>> pieces_;
    std::vector<Mark> marks_;
    bool haveLast_ = false;  // the egg was on the board at the last sample
    engine::Vec2 last_;
    int lastStatus_ = -1;
    bool lastPitStop_ = false;
    int lastPitStopNumber_ = 0;
    bool won_ = false;
    long samples_ = 0;
};
