#pragma once
#include "cEntity.h"

// A walking enemy.
class cEnEnemy : public cEntity {
public:
    cEnEnemy();
};
