#pragma once
#include "cEntity.h"

// Loot to pick up.
class cEnLut : public cEntity {
public:
    cEnLut();
};
