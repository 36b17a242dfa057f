/*
 * Supplies the defaulted constructor, which only builds the cEntity base.
 */
#include "entities/bosses/cEnB_Green_bogomol.h"

cEnB_Green_bogomol::cEnB_Green_bogomol() = default;
