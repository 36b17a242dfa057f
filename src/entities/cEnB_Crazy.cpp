/*
 * Defines the cEnB_Crazy constructor only if the preprocessor finds cEntity.h.
 */
#if __has_include("cEntity.h")
#include "cEnB_Crazy.h"

cEnB_Crazy::cEnB_Crazy() = default;
#endif
