/*
 * Supplies the defaulted constructor, which adds no work of its own.
 */
#include "entities/bosses/cEnB_Crazy.h"

cEnB_Crazy::cEnB_Crazy() = default;
