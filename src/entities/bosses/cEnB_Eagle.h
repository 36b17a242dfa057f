#pragma once
#include "entities/cEntity.h"

// A boss that walks its patrol between walls while it attacks.
class cEnB_Eagle : public cEntity {
public:
    cEnB_Eagle();
};
