/*
 * Defines the cEnB_Man constructor, but only when cEntity.h is there to include.
 */
#if __has_include("cEntity.h")
#include "cEnB_Man.h"

cEnB_Man::cEnB_Man() = default;
#endif
