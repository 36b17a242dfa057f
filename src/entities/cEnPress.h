#pragma once
#include "cEntity.h"

// A press that crushes what lies under it.
class cEnPress : public cEntity {
public:
    cEnPress();
};
