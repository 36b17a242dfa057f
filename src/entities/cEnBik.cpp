#if __has_include("cEntity.h")
#include "cEnBik.h"

cEnBik::cEnBik() = default;
#endif
