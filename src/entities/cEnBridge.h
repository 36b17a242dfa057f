#pragma once
#include "cEntity.h"

// A moving bridge or door driven along its path by a level link.
class cEnBridge : public cEntity {
public:
    cEnBridge();
};
