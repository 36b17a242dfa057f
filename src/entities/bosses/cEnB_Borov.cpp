#include "entities/bosses/cEnB_Borov.h"

cEnB_Borov::cEnB_Borov() = default;
