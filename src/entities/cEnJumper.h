#pragma once
#include "cEntity.h"

// A spring that throws the skull up.
class cEnJumper : public cEntity {
public:
    cEnJumper();
};
