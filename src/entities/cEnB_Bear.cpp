/*
 * Defines the cEnB_Bear constructor, provided that cEntity.h can be included.
 */
#if __has_include("cEntity.h")
#include "cEnB_Bear.h"

cEnB_Bear::cEnB_Bear() = default;
#endif
