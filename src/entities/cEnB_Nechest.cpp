/*
 * Defines the cEnB_Nechest constructor; the guard empties it if cEntity.h is absent.
 */
#if __has_include("cEntity.h")
#include "cEnB_Nechest.h"

cEnB_Nechest::cEnB_Nechest() = default;
#endif
