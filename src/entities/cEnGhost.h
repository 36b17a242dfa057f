#pragma once
#include "cEntity.h"

// A ghost enemy.
class cEnGhost : public cEntity {
public:
    cEnGhost();
};
