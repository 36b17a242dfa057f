#pragma once
// What a boss needs of its template: the fixtures its rules test (55 the hittable body, 3 and
// 4 side sensors, 5 the bottom sensor, 33 and 666 deadly parts), its music and named sounds,
// the two joints a motor drives, joint children, sub-pictures for a hit picture and eyes,
// particle systems, animations and clip steps. The checks run where a line file places a
// boss, since only the object's type says which boss a template is.
#include <pugixml.hpp>

#include <set>
#include <string>

#include "entities/eTypeObjectInLine.h"

class cLintWalker;

// The facts of one library template that the boss rules look at.
struct sLintTemplateFacts {
    std::set<long long> fixtureIds;
    std::set<std::string> sounds, animations, clipSteps;
    int joints = 0;       // joint children
    int subPictures = 0;  // of the main picture
    int particles = 0;    // of the main picture
};

class cLintBoss {
public:
    static bool isBoss(long long type) { return type >= LineBoss && type <= LineVedma; }
    static sLintTemplateFacts facts(const pugi::xml_node& entityTemplate);
    // Checks the template `name` placed at `at` as a boss of line type `type`.
    static void check(cLintWalker& walker, const pugi::xml_node& at, long long type, long long variant,
                      const std::string& name, const sLintTemplateFacts& facts);
};
