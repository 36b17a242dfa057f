#if __has_include("cEntity.h")
#include "cEnSpider.h"

cEnSpider::cEnSpider() = default;
#endif
