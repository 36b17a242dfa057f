#if __has_include("cEntity.h")
#include "cEnEnemy.h"

cEnEnemy::cEnEnemy() = default;
#endif
