#if __has_include("cEntity.h")
#include "cEnGravity.h"

cEnGravity::cEnGravity() = default;
#endif
