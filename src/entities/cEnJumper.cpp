/*
 * Defines the spring's defaulted constructor, which does no work beyond cEntity's.
 */
#include "cEnJumper.h"

cEnJumper::cEnJumper() = default;
