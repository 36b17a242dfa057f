/*
 * Gives cEnB_Skelet its default constructor, outside the class definition.
 */
#include "entities/bosses/cEnB_Skelet.h"

cEnB_Skelet::cEnB_Skelet() = default;
