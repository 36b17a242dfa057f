/*
 * Checks an entity description against the rules its body, extra fixtures and joints are built by,
 * and says what would be missing or different in the result. The body and the extra fixtures both
 * turn their point lists into metres, cut them into groups and test each group as one polygon,
 * first for whether it can be built and then for convexity. Joints are checked by searching the
 * entity's own tree for the body they name. Absent attributes are replaced by defaults before they
 * are judged, so leaving one out can be a finding too.
 */
#include "lint/cLintEntity.h"

#include <box2d/box2d.h>

#include <cmath>

#include "entities/cIdolFilter.h"
#include "lint/cLintValues.h"
#include "lint/cLintWalker.h"

namespace {

// The loader builds joint children down to this many levels and cuts the tree off below.
constexpr int kMaxJointDepth = 32;

// The node is kept beside the position so that a finding about a polygon can point at the line of
// its first point.
struct sPoint {
    pugi::xml_node node;
    float x = 0.f, y = 0.f;  // metres
};

std::string nameOf(const pugi::xml_node& entity) {
    const char* n = entity.attribute("Name").value();
    return *n ? std::string("'") + n + "'" : std::string("<") + entity.name() + ">";
}

// The local value is read only when intValue succeeded; it is not initialised otherwise. The
// fallback therefore covers an attribute that is missing as well as one that cannot be read.
long long intOr(const pugi::xml_node& node, const char* name, long long fallback) {
    long long v;
    return cLintWalker::intValue(node, name, v) ? v : fallback;
}

double floatOr(const pugi::xml_node& node, const char* name, double fallback) {
    double v;
    return cLintWalker::floatValue(node, name, v) ? v : fallback;
}

// The points of a point list, scaled from pixels to metres as the loader does.
std::vector<sPoint> readPoints(const pugi::xml_node& list, double scale) {
    std::vector<sPoint> out;
    for (pugi::xml_node c : list.children()) {
        // Comments and text between the points are skipped, so index i in the result is the i-th
        // point element and the groups are counted the same way.
        if (c.type() != pugi::node_element) continue;
        sPoint p;
        p.node = c;
        double x = 0, y = 0;
        cLintWalker::vecValue(c, "Pos", x, y);
        p.x = float(x * scale * units::kMeterPerPixel);
        p.y = float(y * scale * units::kMeterPerPixel);
        out.push_back(p);
    }
    return out;
}

// Lays the points out as x0, y0, x1, y1, the form polygonProblem and isConvex expect. A range that
// runs past the end is cut short rather than read out of bounds.
std::vector<float> coordinates(const std::vector<sPoint>& points, size_t first, size_t count) {
    std::vector<float> xy;
    for (size_t i = first; i < first + count && i < points.size(); ++i) {
        xy.push_back(points[i].x);
        xy.push_back(points[i].y);
    }
    return xy;
}

// Counts from 1 for the reader: first 4 and count 4 give "points 5..8".
std::string range(size_t first, size_t count) {
    return "points " + std::to_string(first + 1) + ".." + std::to_string(first + count);
}

// One polygon of a point list: an error when Box2D cannot build it, a warning when it is
// not convex (Box2D then builds the hull of the points).
void checkPolygon(cLintWalker& walker, const pugi::xml_node& at, const std::string& what,
                  const std::vector<float>& xy) {
    // Convexity is asked only of points that can form a polygon, so one group gives at most one
    // finding.
    const std::string problem = cLintEntity::polygonProblem(xy);
    if (!problem.empty())
        walker.error(at, what + " cannot be built: " + problem);
    else if (!cLintEntity::isConvex(xy))
        walker.warning(at, what + " is not convex; the body gets the convex hull of its points");
}

void checkNotNegative(cLintWalker& walker, const pugi::xml_node& setting, const char* name) {
    double v;
    if (cLintWalker::floatValue(setting, name, v) && v < 0)
        walker.error(setting, name, std::string("negative ") + name + " " + cLintValues::format(v) + " is read as 0");
}

void checkIndex(cLintWalker& walker, const pugi::xml_node& setting, const char* name) {
    long long v;
    // An absent index is no finding. The limits are inclusive: 8 passes, 9 and -1 are warned
    // about.
    if (cLintWalker::intValue(setting, name, v) && (v < 0 || v > 8))
        walker.warning(setting, name, std::string(name) + " " + std::to_string(v) +
                                          " is outside the table 0..8 and reads as index 0");
}

// Depth-first in the order the game searches for a joint's body: the entity, then each
// joint child with its own children.
pugi::xml_node findBody(const pugi::xml_node& entity, long long id, int depth = 0) {
    // An entity without IdBody counts as body 0, the same default that checkJoints gives a missing
    // ConnectIdBody, so the two find each other. When several bodies share an id, the first in
    // this order wins.
    if (intOr(entity.child("EntitySetting"), "IdBody", 0) == id) return entity;
    // Bounds the recursion on deeply nested descriptions.
    if (depth > kMaxJointDepth) return pugi::xml_node();
    for (pugi::xml_node c : entity.child("Joints").children()) {
        if (c.type() != pugi::node_element) continue;
        if (pugi::xml_node found = findBody(c, id, depth + 1)) return found;
    }
    return pugi::xml_node();
}

// How many joint levels hold this entity (0 for a description of its own).
int jointLevel(const pugi::xml_node& entity) {
    int level = 0;
    // Counts the ancestors named <Joints>, so it works from any entity in the document: a child of
    // a child of the top entity gives 2. The walk ends at the document node, which has no parent.
    for (pugi::xml_node p = entity.parent(); p; p = p.parent())
        if (std::string(p.name()) == "Joints") ++level;
    return level;
}

}  // namespace

// The numbers have gaps, and 0 is not among them, so a joint child without a JointType is reported
// as well.
bool cLintEntity::isKnownJointType(long long t) {
    return t == 1 || t == 2 || t == 3 || t == 7 || t == 8 || t == 10 || t == 11;
}

std::string cLintEntity::polygonProblem(const std::vector<float>& xy) {
    const int n = int(xy.size() / 2);
    // The count is settled first, since the points are later handed to isValidPolygon as an array
    // of n.
    if (n < 3 || n > b2_maxPolygonVertices)
        return std::to_string(n) + (n == 1 ? " point" : " points") + "; a polygon has 3 to " +
               std::to_string(b2_maxPolygonVertices);
    std::vector<b2Vec2> points;
    for (int i = 0; i < n; ++i) points.emplace_back(xy[size_t(2 * i)], xy[size_t(2 * i + 1)]);
    for (const b2Vec2& p : points) {
        if (!p.IsValid()) return "a point is not a finite number";
        // Written as a negated "<=" so that a value which compares false with everything is
        // rejected too. The limit is held in metres but shown in pixels, the unit of the XML.
        if (!(std::fabs(p.x) <= cIdolFilter::kMaxShapeMetres) || !(std::fabs(p.y) <= cIdolFilter::kMaxShapeMetres))
            return "a point lies beyond " + std::to_string(int(cIdolFilter::kMaxShapeMetres * units::kPixelsPerMeter)) +
                   " pixels of the body";
    }
    if (!cIdolFilter::isValidPolygon(points.data(), n))
        return "the points coincide or lie on one line (no area)";
    return "";
}

bool cLintEntity::isConvex(const std::vector<float>& xy) {
    const size_t n = xy.size() / 2;
    // Three points cannot turn both ways, so a triangle needs no test.
    if (n < 4) return true;
    int sign = 0;
    // Takes the cross product of each edge with the next, wrapping around at the end; its sign
    // tells which way the outline turns. The points (0,0), (2,0), (0.5,0.5), (0,2) give 1 at the
    // first corner and -2 at the second, so the outline is not convex. Either direction is
    // accepted as long as it does not change.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n, k = (i + 2) % n;
        const float ax = xy[2 * j] - xy[2 * i], ay = xy[2 * j + 1] - xy[2 * i + 1];
        const float bx = xy[2 * k] - xy[2 * j], by = xy[2 * k + 1] - xy[2 * j + 1];
        const float cross = ax * by - ay * bx;
        // A nearly straight corner has no dependable sign, so it neither sets the direction nor
        // breaks it.
        if (std::fabs(cross) < 1e-6f) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

void cLintEntity::check(cLintWalker& walker, const pugi::xml_node& entity) {
    // A missing part does not stop the check: the steps below still run on what is there.
    if (!entity.child("Entity_pic"))
        walker.error(entity, "entity description " + nameOf(entity) + " has no <Entity_pic>");
    if (!entity.child("EntitySetting"))
        walker.error(entity, "entity description " + nameOf(entity) + " has no <EntitySetting>");
    checkBody(walker, entity);
    checkFixtures(walker, entity);
    checkJoints(walker, entity);
}

void cLintEntity::checkBody(cLintWalker& walker, const pugi::xml_node& entity) {
    const pugi::xml_node setting = entity.child("EntitySetting");
    // The missing element has already been reported by check. Without it the defaults below would
    // produce findings about attributes nobody wrote.
    if (!setting) return;
    for (const char* name : {"Density", "Friction", "Restitution"}) checkNotNegative(walker, setting, name);
    for (const char* name : {"CategoryBits", "MaskBits"}) checkIndex(walker, setting, name);
    const long long body = intOr(setting, "TypeBody", 0);
    if (body < 0 || body > 2)
        walker.warning(setting, "TypeBody", "TypeBody " + std::to_string(body) +
                                                " is not 0 (static), 1 (kinematic) or 2 (dynamic); the body is built static");
    const long long move = intOr(setting, "TypeMove", 0);
    if (move < 0 || move > 2)
        walker.warning(setting, "TypeMove", "TypeMove " + std::to_string(move) +
                                                " is not 0, 1 or 2; the entity gets no movement controller");

    const long long fixture = intOr(setting, "TypeFixture", 0);
    // The scale applies to the body's points and also to the sensor polygon further down.
    const double scale = floatOr(setting, "IndexScale", 1.0);
    if (fixture == 0) {
        const pugi::xml_node list = entity.child("EntityIndex");
        const std::vector<sPoint> points = readPoints(list, scale);
        // No points at all is only a warning, as the body then simply has no fixture; one to three
        // points are an error, because they were meant as a shape that cannot be built.
        if (points.empty()) {
            walker.warning(list ? list : setting, "polygon body (TypeFixture 0) without <EntityIndex> points has no fixture");
        } else if (points.size() < 4) {
            walker.error(list, "body has " + std::to_string(points.size()) +
                                   " points; a polygon body is built from groups of four");
        } else {
            if (points.size() % 4)
                walker.warning(list, std::to_string(points.size()) +
                                         " body points: the body is built from groups of four and the last " +
                                         std::to_string(points.size() % 4) + " are left out");
            // Takes whole groups only: 10 points give the quads 1..4 and 5..8, and the last 2 were
            // named in the warning above.
            for (size_t i = 0; i + 4 <= points.size(); i += 4)
                checkPolygon(walker, points[i].node, "body quad of " + range(i, 4), coordinates(points, i, 4));
        }
    } else if (fixture == 1) {
        const double radius = floatOr(setting, "Radius", 0.0);
        // A missing Radius is read as 0 and ends up here too; the finding then points at
        // TypeFixture, since there is no Radius attribute to point at.
        if (radius <= 0)
            walker.error(setting, setting.attribute("Radius") ? "Radius" : "TypeFixture",
                         "circle body (TypeFixture 1) with radius " + cLintValues::format(radius) +
                             ": the radius must be positive");
    } else {
        walker.error(setting, "TypeFixture", "TypeFixture " + std::to_string(fixture) +
                                                 " is not 0 (polygons) or 1 (circle); the body gets no fixture");
    }

    const pugi::xml_node sensor = entity.child("IdolIndexSensor");
    const std::vector<sPoint> sensorPoints = readPoints(sensor, scale);
    // Unlike the body, the sensor is one polygon made of all its points, so the limit on corners
    // applies to the whole list. An empty list means no sensor and is fine.
    if (!sensorPoints.empty())
        checkPolygon(walker, sensor, "sensor polygon", coordinates(sensorPoints, 0, sensorPoints.size()));
}

void cLintEntity::checkFixtures(cLintWalker& walker, const pugi::xml_node& entity) {
    int number = 0;
    for (pugi::xml_node f : entity.child("Fixtures").children()) {
        if (f.type() != pugi::node_element) continue;
        // Counted before any of the skips below, so the number in a message is the fixture's
        // position among the elements of <Fixtures>.
        ++number;
        const std::string what = "extra fixture " + std::to_string(number);
        const pugi::xml_node setting = f.child("Setting");
        if (!setting) {
            walker.warning(f, what + " has no <Setting>: it is a polygon fixture without vertex_step and builds nothing");
            continue;
        }
        for (const char* name : {"Density", "Friction", "Restitution"}) checkNotNegative(walker, setting, name);
        for (const char* name : {"CategoryBits", "MaskBits"}) checkIndex(walker, setting, name);
        const long long type = intOr(setting, "TypeFixture", 0);
        if (type == 0) {
            long long step = 0;
            if (!cLintWalker::intValue(setting, "vertex_step", step)) {
                walker.error(setting, what + " (polygons) has no vertex_step: it builds nothing");
                continue;
            }
            // This has to come before the grouping: a step of 0 would divide by zero in the
            // remainder, and a negative one would turn into a huge size_t.
            if (step < 3 || step > b2_maxPolygonVertices) {
                walker.error(setting, "vertex_step", what + " has vertex_step " + std::to_string(step) +
                                                         "; a polygon has 3 to " + std::to_string(b2_maxPolygonVertices) +
                                                         " points");
                continue;
            }
            const pugi::xml_node index = f.child("Index");
            const std::vector<sPoint> points = readPoints(index, floatOr(setting, "IndexScale", 1.0));
            // With too few points the loop below would build nothing and say nothing, so this case
            // gets its own error.
            if (points.size() < size_t(step)) {
                walker.error(index ? index : f, what + " has " + std::to_string(points.size()) + " points, fewer than its vertex_step " +
                                                    std::to_string(step));
                continue;
            }
            if (points.size() % size_t(step))
                walker.warning(index, what + ": " + std::to_string(points.size()) + " points are not a multiple of vertex_step " +
                                          std::to_string(step) + "; the last " + std::to_string(points.size() % size_t(step)) +
                                          " are left out");
            // Steps through whole groups: 7 points with vertex_step 3 give the polygons 1..3 and
            // 4..6, and point 7 is left out.
            for (size_t i = 0; i + size_t(step) <= points.size(); i += size_t(step))
                checkPolygon(walker, points[i].node, what + " polygon of " + range(i, size_t(step)),
                             coordinates(points, i, size_t(step)));
        } else if (type == 1) {
            const double radius = floatOr(setting, "Radius", 0.0);
            if (radius <= 0)
                walker.error(setting, setting.attribute("Radius") ? "Radius" : "TypeFixture",
                             what + " is a circle with radius " + cLintValues::format(radius) + ": the radius must be positive");
        } else {
            walker.error(setting, "TypeFixture", what + " has TypeFixture " + std::to_string(type) +
                                                     ", not 0 (polygons) or 1 (circle); it builds nothing");
        }
    }
}

void cLintEntity::checkJoints(cLintWalker& walker, const pugi::xml_node& entity) {
    const pugi::xml_node joints = entity.child("Joints");
    // The children sit one level below this entity, hence the + 1: at level 31 they are still
    // built, at level 32 they are not. Their joints are then not checked, as they would not exist.
    if (joints && joints.first_child() && jointLevel(entity) + 1 > kMaxJointDepth) {
        walker.warning(joints, "joint children nested deeper than " + std::to_string(kMaxJointDepth) +
                                   " levels are not built");
        return;
    }
    // Only the direct children are examined here; findBody is what goes deeper.
    for (pugi::xml_node child : entity.child("Joints").children()) {
        if (child.type() != pugi::node_element) continue;
        const pugi::xml_node setting = child.child("EntitySetting");
        const pugi::xml_node joint = child.child("JointSetting");
        const std::string what = "joint child " + nameOf(child);
        const long long type = intOr(setting, "JointType", 0);
        if (!isKnownJointType(type))
            walker.error(setting && setting.attribute("JointType") ? setting : child, "JointType",
                         what + " has JointType " + std::to_string(type) +
                             ", which builds no joint (1 revolute, 2 prismatic, 3 distance, 7 wheel, 8 weld, 10 rope, "
                             "11 motor)");
        const long long target = intOr(joint, "ConnectIdBody", 0);
        const pugi::xml_node at = joint && joint.attribute("ConnectIdBody") ? joint : child;
        // The search starts at the parent entity, so a child may connect to the parent, to a
        // sibling or to a body nested below one, but a body outside this entity is not found.
        const pugi::xml_node body = findBody(entity, target);
        if (!body)
            walker.error(at, "ConnectIdBody", what + " connects to body " + std::to_string(target) +
                                                  ", but no body of the entity has that IdBody");
        else if (body == child)
            walker.error(at, "ConnectIdBody", what + " is joined to itself (ConnectIdBody " + std::to_string(target) +
                                                  " is its own IdBody)");
    }
}
