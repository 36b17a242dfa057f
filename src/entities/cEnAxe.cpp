#if __has_include("cEntity.h")
#include "cEnAxe.h"

cEnAxe::cEnAxe() = default;
#endif
