#pragma once
// One level icon of a level menu: where it sits, the button that shows it, the level it
// starts and whether that level is open. Open icons carry their record as user data.
#include "engine/Types.h"

class cButton;

struct sLevelIcon {
    engine::Vec2 position;
    cButton* icon = nullptr;  // child of the icon container, not retained here
    int level = 0;
    bool open = false;
};
