/*
 * Defines the loot's defaulted constructor; all other members come from cEntity.
 */
#include "cEnLut.h"

cEnLut::cEnLut() = default;
