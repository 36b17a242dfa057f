#if __has_include("cEntity.h")
#include "cEnLut.h"

cEnLut::cEnLut() = default;
#endif
