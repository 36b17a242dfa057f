#pragma once
// Rules of entity descriptions: the required "Entity_pic" and "EntitySetting", fixtures that
// Box2D can build (polygons of 3 to 8 points enclosing an area, positive radius, density not
// negative) and joints that can be made (a known joint type, a body to join to that is not
// the joined body itself).
#include <pugixml.hpp>
#include <string>
#include <vector>

class cLintWalker;

class cLintEntity {
public:
    // `entity` is an entity description element; its own joint children are checked here,
    // deeper ones when the walker reaches them.
    static void check(cLintWalker& walker, const pugi::xml_node& entity);

    // Empty when the points (metres) make a polygon Box2D builds, else why not.
    static std::string polygonProblem(const std::vector<float>& xy);
    // True when the points, in their order, turn one way only.
    static bool isConvex(const std::vector<float>& xy);
    static bool isKnownJointType(long long type);

private:
    static void checkBody(cLintWalker& walker, const pugi::xml_node& entity);
    static void checkFixtures(cLintWalker& walker, const pugi::xml_node& entity);
    static void checkJoints(cLintWalker& walker, const pugi::xml_node& entity);
};
