/*
 * Defines the press's defaulted constructor; the class declares nothing further itself.
 */
#include "cEnPress.h"

cEnPress::cEnPress() = default;
