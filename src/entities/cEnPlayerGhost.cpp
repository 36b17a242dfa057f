/*
 * Defines the ghost form's defaulted constructor on top of an unchanged cEntity.
 */
#include "cEnPlayerGhost.h"

cEnPlayerGhost::cEnPlayerGhost() = default;
