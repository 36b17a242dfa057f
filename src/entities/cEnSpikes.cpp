/*
 * Defines the spikes' defaulted constructor, with cEntity providing all the behaviour.
 */
#include "cEnSpikes.h"

cEnSpikes::cEnSpikes() = default;
