#pragma once
// Kind number (32-bit) of an object placed in a level line and of an entity's joint
// children. Files may hold any number; those without a class create nothing. The numbers
// come from the list of kinds (EntityKinds.inc).
enum eTypeObjectInLine : int {
#define EGG_KIND(number, name, cls, gameType, kindParam, childType) name = number,
#define EGG_MARK(number, name) name = number,
#include "entities/EntityKinds.inc"
};
