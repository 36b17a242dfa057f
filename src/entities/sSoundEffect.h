#pragma once
// One named sound of an entity: its role ("fire", "dead"), the sound-library entry it plays,
// that entry's index in the level's sound library (-1 when there is none) and a volume.
#include <string>

struct sSoundEffect {
    std::string name;
    std::string libName;
    int libIndex = -1;
    float volume = 1.0f;
};
