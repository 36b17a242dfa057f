#pragma once
// The game root's status.
enum eGameStatus {
    Start = 0,       // after construction
    Play = 1,        // accepted by setGameStatus; nothing requests it
    LeaveBoard = 2,  // the board asked to be torn down; served by the next root frame
    Menus = 3,       // the season menu with its level menu is shown
};
