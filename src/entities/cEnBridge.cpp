/*
 * Defines the bridge's defaulted constructor; its state is whatever cEntity sets up.
 */
#include "cEnBridge.h"

cEnBridge::cEnBridge() = default;
