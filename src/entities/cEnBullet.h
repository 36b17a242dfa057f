#pragma once
#include "cEntity.h"

// A bullet: fired at the skull by enemies, or by the skull at enemies and bosses.
class cEnBullet : public cEntity {
public:
    cEnBullet();
};
