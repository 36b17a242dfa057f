/*
 * Defines the saw's defaulted constructor, leaving all setup to the cEntity base.
 */
#include "cEnSaw.h"

cEnSaw::cEnSaw() = default;
