/*
 * Defines the golem's defaulted constructor, without any state of its own.
 */
#include "cEnGolem.h"

cEnGolem::cEnGolem() = default;
