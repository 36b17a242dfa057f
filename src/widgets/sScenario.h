#pragma once
// The records of an animate clip: named pictures, timelines and sounds, and the steps that
// hide, show and wait on pictures.
#include <string>
#include <vector>

#include "audio/cMusic.h"
#include "widgets/cTimeLine.h"

class cPicture;

struct s_scenario_pictures {
    std::string name;
    cPicture* picture = nullptr;  // a child node of the clip
};

struct s_scenario_timeline {
    std::string name;
    cTimeLine timeline;
};

struct s_scenario_music {
    std::string name;
    cMusic music;
};

// One entry of a step: a picture name (and, for shown pictures, a timeline name) with the
// indexes they resolve to (-1 while unresolved or unknown).
struct s_scenario_step_entry {
    std::string picture;
    std::string timeline;
    int pictureIndex = -1;
    int timelineIndex = -1;
};

struct s_scenario_scene_step {
    std::string name;
    bool manualStep = false;
    std::vector<s_scenario_step_entry> hide;
    std::vector<s_scenario_step_entry> show;
    std::vector<s_scenario_step_entry> control;
};

struct s_scenario_clip {
    bool loop = false;
    std::vector<s_scenario_scene_step> steps;
};
