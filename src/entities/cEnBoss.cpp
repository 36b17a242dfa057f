/*
 * Defines a defaulted constructor for a cEnBoss that only inherits from cEntity.
 */
#include "cEnBoss.h"

cEnBoss::cEnBoss() = default;
