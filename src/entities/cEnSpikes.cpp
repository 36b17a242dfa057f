#if __has_include("cEntity.h")
#include "cEnSpikes.h"

cEnSpikes::cEnSpikes() = default;
#endif
