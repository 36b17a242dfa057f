/*
 * Defines the cEnB_Eagle constructor where cEntity.h is on the include path.
 */
#if __has_include("cEntity.h")
#include "cEnB_Eagle.h"

cEnB_Eagle::cEnB_Eagle() = default;
#endif
