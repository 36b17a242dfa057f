#pragma once
#include "cEntity.h"

// A trigger zone that fires a level link when entered.
class cEnTrigger : public cEntity {
public:
    cEnTrigger();
};
