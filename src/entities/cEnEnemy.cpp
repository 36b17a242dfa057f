/*
 * Defines the walking enemy's defaulted constructor, relying on cEntity for its state.
 */
#include "cEnEnemy.h"

cEnEnemy::cEnEnemy() = default;
