#if __has_include("cEntity.h")
#include "cEnTrigger.h"

cEnTrigger::cEnTrigger() = default;
#endif
