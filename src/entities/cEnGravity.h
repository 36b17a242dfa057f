#pragma once
#include "cEntity.h"

// A block that waits for its link and then falls.
class cEnGravity : public cEntity {
public:
    cEnGravity();
};
