/*
 * Defines the cEnB_Vedma constructor on condition that cEntity.h can be included.
 */
#if __has_include("cEntity.h")
#include "cEnB_Vedma.h"

cEnB_Vedma::cEnB_Vedma() = default;
#endif
