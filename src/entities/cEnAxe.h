#pragma once
#include "cEntity.h"

// A swinging axe.
class cEnAxe : public cEntity {
public:
    cEnAxe();
};
