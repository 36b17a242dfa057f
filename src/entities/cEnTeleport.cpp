#if __has_include("cEntity.h")
#include "cEnTeleport.h"

cEnTeleport::cEnTeleport() = default;
#endif
