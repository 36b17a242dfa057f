/*
 * Supplies the defaulted constructor, which only builds the cEntity base.
 */
#include "entities/bosses/cEnB_Dreconchik.h"

cEnB_Dreconchik::cEnB_Dreconchik() = default;
