#pragma once
#include "cEntity.h"

// A golem enemy.
class cEnGolem : public cEntity {
public:
    cEnGolem();
};
