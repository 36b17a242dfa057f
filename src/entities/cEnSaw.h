#pragma once
#include "cEntity.h"

// A saw blade that kills the skull on contact.
class cEnSaw : public cEntity {
public:
    cEnSaw();
};
