/*
 * Defines the cEnB_Dreconchik constructor, skipped whole when cEntity.h is not found.
 */
#if __has_include("cEntity.h")
#include "cEnB_Dreconchik.h"

cEnB_Dreconchik::cEnB_Dreconchik() = default;
#endif
