#pragma once
#include "cEntity.h"

// The charging boss.
class cEnBik : public cEntity {
public:
    cEnBik();
};
