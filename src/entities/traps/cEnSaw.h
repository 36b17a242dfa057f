#pragma once
// A saw: the first touch of the skull, on any fixture, kills it.
#include "entities/cEntity.h"

class cEnSaw : public cEntity {
public:
    cEnSaw();

    void beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) override;
};
