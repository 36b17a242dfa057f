#pragma once
// One positional sound of the board: it plays while near the listener and fades out when it
// leaves the hearing range or its time is up.
#include "engine/Types.h"

struct sSoundVolumeEffect {
    int channel = -1;        // the playing instance; -1 before it starts
    int libIndex = -1;       // into the level's sound library
    engine::Vec2 position;   // pixels
    float volume = 1.f;      // the effect's own volume
    float remaining = 0.f;   // seconds of play left
    bool playing = false;
    bool loop = false;
    bool everywhere = false; // heard at full volume regardless of distance
    int handle = 0;
    bool fading = false;
    float fadeTimer = 0.f;   // seconds left of the fade
};
