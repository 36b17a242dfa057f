/*
 * Defines the cEnB_Skelet constructor, left out when cEntity.h cannot be found.
 */
#if __has_include("cEntity.h")
#include "cEnB_Skelet.h"

cEnB_Skelet::cEnB_Skelet() = default;
#endif
