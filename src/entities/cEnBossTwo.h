#pragma once
#include "cEntity.h"

// The flying boss: flies between random points, fires and drops swords.
class cEnBossTwo : public cEntity {
public:
    cEnBossTwo();
};
