#pragma once
#include "cEntity.h"

// The rolling boss: rolls between walls and jumps.
class cEnBoss : public cEntity {
public:
    cEnBoss();
};
