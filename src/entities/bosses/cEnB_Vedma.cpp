#include "cEnB_Vedma.h"

cEnB_Vedma::cEnB_Vedma() = default;
