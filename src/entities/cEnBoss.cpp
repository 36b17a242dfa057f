#if __has_include("cEntity.h")
#include "cEnBoss.h"

cEnBoss::cEnBoss() = default;
#endif
