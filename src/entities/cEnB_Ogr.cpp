/*
 * Defines the cEnB_Ogr constructor only in builds that can reach cEntity.h.
 */
#if __has_include("cEntity.h")
#include "cEnB_Ogr.h"

cEnB_Ogr::cEnB_Ogr() = default;
#endif
