#if __has_include("cEntity.h")
#include "cEnButton.h"

cEnButton::cEnButton() = default;
#endif
