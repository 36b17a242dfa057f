/*
 * Defines the summoning boss's defaulted constructor, which adds nothing to cEntity's.
 */
#include "cEnBabaYaga.h"

cEnBabaYaga::cEnBabaYaga() = default;
