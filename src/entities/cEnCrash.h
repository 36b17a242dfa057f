#pragma once
#include "cEntity.h"

// A breakable object.
class cEnCrash : public cEntity {
public:
    cEnCrash();
};
