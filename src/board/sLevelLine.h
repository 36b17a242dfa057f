#pragma once
// Records of a loaded level and of the board's configuration libraries.
#include <string>
#include <vector>

#include "entities/sObjectInLine.h"
#include "engine/Types.h"

class cEntity;
class cPicture;
class cMusic;

// The line file: objects in file order and the level's settings.
struct sLevelLine {
    std::vector<sObjectInLine> objects;
    engine::Vec2 eggPos;       // "EggPos"
    engine::Vec2 worldSize;    // "WorldSize", pixels
    std::string levelMusic;    // "LevelMusic"
    std::string levelParallax; // "LevelParallax"
};

// A library entity template (hidden, child of the object layer).
struct sEntityLib {
    cEntity* entity = nullptr;
    std::string name;
};

// A library background picture (deferred, child of the board).
struct sBackgroundLib {
    cPicture* picture = nullptr;
    std::string name;
};

// A background tile placement: library name and grid cell (column, row) of 256 px.
struct sBckLineList {
    std::string name;
    engine::Vec2 cell;
};

// A named sound description (music library of the board, sound library of the level).
struct sSoundLib {
    cMusic* music = nullptr;  // owned by the board
    std::string name;
};

struct sParallaxLayer {
    engine::Vec2 dir;
    engine::Vec2 speed;
    cPicture* picture = nullptr;
};

struct sParallaxBackground {
    std::string name;
    std::vector<sParallaxLayer> layers;
};
