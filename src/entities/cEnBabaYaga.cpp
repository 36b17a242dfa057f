#if __has_include("cEntity.h")
#include "cEnBabaYaga.h"

cEnBabaYaga::cEnBabaYaga() = default;
#endif
