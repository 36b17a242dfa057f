#if __has_include("cEntity.h")
#include "cEnSaw.h"

cEnSaw::cEnSaw() = default;
#endif
