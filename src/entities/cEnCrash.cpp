#if __has_include("cEntity.h")
#include "cEnCrash.h"

cEnCrash::cEnCrash() = default;
#endif
