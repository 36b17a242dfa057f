/*
 * Supplies the defaulted constructor, which adds no work of its own.
 */
#include "entities/bosses/cEnB_Bear.h"

cEnB_Bear::cEnB_Bear() = default;
