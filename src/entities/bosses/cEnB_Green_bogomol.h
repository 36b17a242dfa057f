#pragma once
#include "entities/cEntity.h"

// A boss that walks its patrol between walls while it attacks.
class cEnB_Green_bogomol : public cEntity {
public:
    cEnB_Green_bogomol();
};
