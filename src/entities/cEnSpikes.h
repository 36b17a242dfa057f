#pragma once
#include "cEntity.h"

// Spikes that kill the skull on contact.
class cEnSpikes : public cEntity {
public:
    cEnSpikes();
};
