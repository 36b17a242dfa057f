/*
 * Turns one look at the board per frame into a path of egg positions and a list of marks. A sample
 * first compares the level status and the pit stop with those kept from the previous call, then
 * extends the path, so a mark can still use the old position. Calls have to come in frame order,
 * since both steps compare with what the last one left.
 */
#include "platform/headless/PathTrace.h"

#include "board/cBoard.h"
#include "entities/cEntity.h"

namespace {

bool eggPosition(const cBoard& board, engine::Vec2& at) {
    const sPlayers& players = const_cast<cBoard&>(board).getPlayers();
    if (!players.alive || !players.player) return false;
    if (b2Body* body = players.player->getBody()) {
        const b2Vec2 m = body->GetPosition();
        at = engine::Vec2(m.x * cBoard::kPixelsPerMeter, m.y * cBoard::kPixelsPerMeter);
        return true;
    }
    return false;
}

}  // namespace

void PathTrace::sample(const cBoard* board, long frame) {
    if (!board) {
        haveLast_ = false;
        lastStatus_ = -1;
        return;
    }
    const int status = int(board->getLevelStatus());
    engine::Vec2 at;
    const bool on = eggPosition(*board, at);
    // On the first sample after the egg vanishes, last_ is still where it was, so a death is
    // marked there.
    const engine::Vec2 markAt = on ? at : last_;
    if (status != lastStatus_) {
        // A death set between two frames is already past its first status when sampled.
        const bool dying = status == BoardStatusDeath || status == BoardStatusAfterDeath;
        const bool wasDying = lastStatus_ == BoardStatusDeath || lastStatus_ == BoardStatusAfterDeath;
        if (dying && !wasDying && (on || haveLast_)) marks_.push_back({Death, markAt, frame});
        if (status == BoardStatusWin && !won_ && (on || haveLast_)) {
            marks_.push_back({Win, markAt, frame});
            won_ = true;
        }
        lastStatus_ = status;
    }
    if (board->pitStopReached && (!lastPitStop_ || board->pitStopNumber != lastPitStopNumber_) && (on || haveLast_))
        marks_.push_back({PitStop, markAt, frame});
    lastPitStop_ = board->pitStopReached;
    lastPitStopNumber_ = board->pitStopNumber;

    if (!on) {
        haveLast_ = false;
        return;
    }
    const engine::Vec2 d = at - last_;
    // 160 * 160 is 25600: a step of (100, 120) gives 24400 and joins the piece, (100, 130) gives
    // 26900 and opens a new one.
    if (!haveLast_ || d.x * d.x + d.y * d.y > kJump * kJump || pieces_.empty()) pieces_.emplace_back();
    pieces_.back().push_back(at);
    last_ = at;
    haveLast_ = true;
    ++samples_;
}
