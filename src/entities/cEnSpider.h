#pragma once
#include "cEntity.h"

// A spider enemy.
class cEnSpider : public cEntity {
public:
    cEnSpider();
};
