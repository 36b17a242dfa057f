#pragma once
#include "cEntity.h"

// A teleport pad that moves the skull to its target.
class cEnTeleport : public cEntity {
public:
    cEnTeleport();
};
