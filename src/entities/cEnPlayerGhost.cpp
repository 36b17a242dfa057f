#if __has_include("cEntity.h")
#include "cEnPlayerGhost.h"

cEnPlayerGhost::cEnPlayerGhost() = default;
#endif
