/*
 * Defines the bullet's defaulted constructor, with no setup beyond that of cEntity.
 */
#include "cEnBullet.h"

cEnBullet::cEnBullet() = default;
