#pragma once
#include "cEntity.h"

// The witch: a boss that walks its patrol between walls while it attacks.
class cEnB_Vedma : public cEntity {
public:
    cEnB_Vedma();
};
