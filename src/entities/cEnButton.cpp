/*
 * Defines the switch's defaulted constructor; the class overrides nothing of cEntity.
 */
#include "cEnButton.h"

cEnButton::cEnButton() = default;
