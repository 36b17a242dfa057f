/*
 * Supplies the defaulted constructor, which adds no work of its own.
 */
#include "entities/bosses/cEnB_Baran.h"

cEnB_Baran::cEnB_Baran() = default;
