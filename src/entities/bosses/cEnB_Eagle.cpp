/*
 * Supplies the defaulted constructor, which only builds the cEntity base.
 */
#include "entities/bosses/cEnB_Eagle.h"

cEnB_Eagle::cEnB_Eagle() = default;
