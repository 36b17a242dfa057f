#if __has_include("cEntity.h")
#include "cEnBossTwo.h"

cEnBossTwo::cEnBossTwo() = default;
#endif
