/*
 * Defines the cEnB_Borov constructor; without a reachable cEntity.h it compiles to nothing.
 */
#if __has_include("cEntity.h")
#include "cEnB_Borov.h"

cEnB_Borov::cEnB_Borov() = default;
#endif
