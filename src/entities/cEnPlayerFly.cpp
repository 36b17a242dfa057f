/*
 * Defines the flying form's defaulted constructor on top of an unchanged cEntity.
 */
#include "cEnPlayerFly.h"

cEnPlayerFly::cEnPlayerFly() = default;
