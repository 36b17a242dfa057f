#pragma once
#include "cEntity.h"

// The summoning boss: flies unseen and summons enemies.
class cEnBabaYaga : public cEntity {
public:
    cEnBabaYaga();
};
