#if __has_include("cEntity.h")
#include "cEnPlayerFly.h"

cEnPlayerFly::cEnPlayerFly() = default;
#endif
