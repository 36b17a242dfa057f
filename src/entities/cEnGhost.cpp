/*
 * Defines the ghost enemy's defaulted constructor; cEntity supplies everything else it has.
 */
#include "cEnGhost.h"

cEnGhost::cEnGhost() = default;
