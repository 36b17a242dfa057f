/*
 * Defines the cube's defaulted constructor; it starts out as a plain cEntity.
 */
#include "cEnCube.h"

cEnCube::cEnCube() = default;
