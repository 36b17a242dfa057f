/*
 * Defines the breakable object's defaulted constructor and leaves the rest to cEntity.
 */
#include "cEnCrash.h"

cEnCrash::cEnCrash() = default;
