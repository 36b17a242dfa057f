#pragma once
#include "cEntity.h"

// The skull's flying form.
class cEnPlayerFly : public cEntity {
public:
    cEnPlayerFly();
};
