/*
 * Defines the trigger zone's defaulted constructor; no link is set up here.
 */
#include "cEnTrigger.h"

cEnTrigger::cEnTrigger() = default;
