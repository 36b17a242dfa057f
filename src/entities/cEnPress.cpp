#if __has_include("cEntity.h")
#include "cEnPress.h"

cEnPress::cEnPress() = default;
#endif
