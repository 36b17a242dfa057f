#pragma once
#include "cEntity.h"

// A cube the skull can push, dropped by cube dispensers.
class cEnCube : public cEntity {
public:
    cEnCube();
};
