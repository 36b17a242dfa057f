/*
 * Defines the charging boss's defaulted constructor; the class adds no members to cEntity.
 */
#include "cEnBik.h"

cEnBik::cEnBik() = default;
