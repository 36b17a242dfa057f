#include "cEnB_Nechest.h"

cEnB_Nechest::cEnB_Nechest() = default;
