/*
 * Defines the cEnB_Baran constructor only where cEntity.h can be found.
 */
#if __has_include("cEntity.h")
#include "cEnB_Baran.h"

cEnB_Baran::cEnB_Baran() = default;
#endif
