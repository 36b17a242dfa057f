#if __has_include("cEntity.h")
#include "cEnGhost.h"

cEnGhost::cEnGhost() = default;
#endif
