#pragma once
#include "cEntity.h"

// The skull's ghost form.
class cEnPlayerGhost : public cEntity {
public:
    cEnPlayerGhost();
};
