/*
 * Defines the axe's defaulted constructor; all its behaviour is inherited from cEntity.
 */
#include "cEnAxe.h"

cEnAxe::cEnAxe() = default;
