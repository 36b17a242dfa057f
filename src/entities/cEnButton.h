#pragma once
#include "cEntity.h"

// A switch (pressure plate, lever) that fires and withdraws a level link.
class cEnButton : public cEntity {
public:
    cEnButton();
};
