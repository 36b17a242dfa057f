/*
 * Defines the falling block's defaulted constructor; the class holds only inherited members.
 */
#include "cEnGravity.h"

cEnGravity::cEnGravity() = default;
