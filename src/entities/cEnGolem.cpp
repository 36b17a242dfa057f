#if __has_include("cEntity.h")
#include "cEnGolem.h"

cEnGolem::cEnGolem() = default;
#endif
