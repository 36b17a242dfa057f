/*
 * Defines a defaulted constructor for a cEnBossTwo that only inherits from cEntity.
 */
#include "cEnBossTwo.h"

cEnBossTwo::cEnBossTwo() = default;
