#include "cEnB_Man.h"

cEnB_Man::cEnB_Man() = default;
