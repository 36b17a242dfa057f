#if __has_include("cEntity.h")
#include "cEnBullet.h"

cEnBullet::cEnBullet() = default;
#endif
