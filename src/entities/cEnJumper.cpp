#if __has_include("cEntity.h")
#include "cEnJumper.h"

cEnJumper::cEnJumper() = default;
#endif
