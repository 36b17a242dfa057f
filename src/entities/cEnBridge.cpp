#if __has_include("cEntity.h")
#include "cEnBridge.h"

cEnBridge::cEnBridge() = default;
#endif
