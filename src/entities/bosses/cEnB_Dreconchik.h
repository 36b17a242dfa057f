#pragma once
#include "entities/cEntity.h"

// A boss that walks its patrol between walls while it attacks.
class cEnB_Dreconchik : public cEntity {
public:
    cEnB_Dreconchik();
};
