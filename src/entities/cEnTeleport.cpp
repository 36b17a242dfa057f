/*
 * Defines the teleport pad's defaulted constructor; no target is set up here.
 */
#include "cEnTeleport.h"

cEnTeleport::cEnTeleport() = default;
