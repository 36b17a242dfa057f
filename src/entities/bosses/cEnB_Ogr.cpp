#include "entities/bosses/cEnB_Ogr.h"

cEnB_Ogr::cEnB_Ogr() = default;
