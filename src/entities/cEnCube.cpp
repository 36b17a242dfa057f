#if __has_include("cEntity.h")
#include "cEnCube.h"

cEnCube::cEnCube() = default;
#endif
