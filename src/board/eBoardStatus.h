#pragma once
// Status of the board's frame loop. Only these values are ever set.
enum eBoardStatus : int {
    BoardStatusNone = 0,        // nothing runs
    BoardStatusPause = 1,       // nothing runs; previousStatus is the one to return to
    BoardStatusResume = 2,      // a request only: restores previousStatus
    BoardStatusPlay = 3,        // the level is played
    BoardStatusWin = 5,         // won; the win sequence runs in the next frame
    BoardStatusDeath = 7,       // the player died; the death sequence runs in the next frame
    BoardStatusAfterDeath = 8,  // the pieces fly for 4 s, then restart or game over
    BoardStatusIdle = 10,       // waiting to be torn down or resumed by the root
};
