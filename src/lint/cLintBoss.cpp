/*
 * Compares the facts of a library template with a fixed table of what each boss kind needs. The
 * template's XML is first boiled down to sets of names and ids and three counts; check then picks
 * the table row by the object's line type and reports the needs that the facts do not meet. The
 * facts do not depend on the type, so one set of them can serve several placements of the same
 * template.
 */
#include "lint/cLintBoss.h"

#include <vector>

#include "lint/cLintWalker.h"

namespace {

// What one boss needs. Missing `hurtFixture` makes the boss unbeatable (an error); the rest
// lose a part of the fight (warnings).
struct sBossNeeds {
    const char* kind;
    long long hurtFixture;              // -1: any fixture takes the hits
    std::vector<long long> fixtures;    // sensors and deadly parts its rules test
    std::vector<const char*> sounds;    // besides "boss_music"
    std::vector<const char*> animations;
    std::vector<const char*> clipSteps;
    bool motor;       // drives the first of exactly two joints
    int children;     // joint children it reads (the main body reads the first's direction)
    int subPictures;  // hit picture, eyes, rage
    int particles;    // exactly this many when above 0
};

// Returns null for a type that is no boss, so the result must be tested before use. The rows are
// static, so the pointer stays valid after the call.
const sBossNeeds* needsOf(long long type) {
    // Values are matched to the fields of sBossNeeds by position, so a field added or moved there
    // must be added or moved in each row. After the clip steps come motor, children, subPictures
    // and particles.
    static const sBossNeeds kNeeds[] = {
        {"rolling boss", -1, {}, {"hit", "horn", "fall"}, {}, {"green_move", "green_ustal", "green_damage"}, false, 0, 0, 0},
        {"flying fire-spitter", -1, {}, {"hit", "f", "t"}, {}, {}, false, 0, 1, 0},
        {"summoner", -1, {}, {"hit", "sh", "hd", "c"}, {"unvisible", "cast"}, {}, false, 0, 1, 0},
        {"charging bull", 55, {3, 4, 5}, {"hit", "horn", "fall"}, {"st_left", "st_right", "ustal_left", "ustal_right"}, {}, false, 0, 5, 0},
        {"skeleton king", 55, {3, 4, 5, 33}, {"hit", "fall", "th", "t"}, {"move_right", "move_left"}, {}, true, 2, 1, 0},
        {"bear", 55, {3, 4, 5}, {"hit", "fall", "th", "b"}, {}, {}, true, 1, 1, 0},
        {"boar", 55, {3, 4, 5, 33}, {"hit", "fall", "l", "f"}, {}, {}, true, 0, 3, 0},
        {"twin boss", 55, {3, 4, 33}, {"hit", "l", "th"}, {}, {}, false, 0, 1, 0},
        {"dragon", 55, {3, 4, 666}, {"hit", "l", "f"}, {}, {}, false, 0, 3, 2},
        {"eagle", 55, {3, 4, 33}, {"hit", "f"}, {}, {}, false, 1, 3, 0},
        {"mantis", 55, {3, 4, 5}, {"hit", "fall", "th"}, {}, {}, false, 0, 3, 0},
        {"gunner", 55, {3, 4, 33}, {"hit", "l"}, {}, {}, false, 0, 1, 0},
        {"ram", 55, {3, 4}, {"hit", "th"}, {}, {}, false, 1, 1, 0},
        {"vanishing boss", 55, {3, 4, 33}, {"hit", "l", "th"}, {}, {}, false, 0, 1, 0},
        {"ogre", 55, {3, 4, 5}, {"hit", "fall", "l", "th", "saw"}, {}, {"ogr_move", "ogr_attack", "ogr_attack_l"}, true, 0, 1, 0},
        {"witch", 55, {3, 4, 5}, {"hit", "fall", "l", "th", "c", "f"}, {}, {}, true, 0, 1, 0},
    };
    // This catches a missing or an extra row only. Two swapped rows still compile and would give
    // two bosses each other's needs.
    static_assert(sizeof(kNeeds) / sizeof(kNeeds[0]) == LineVedma - LineBoss + 1,
                  "one entry of needs per boss kind, in kind order");
    // The range test has to come before the subtraction, which gives a valid index only for boss
    // types: LineBoss gives row 0, the rolling boss, and LineBoss + 3 gives row 3, the charging
    // bull.
    if (!cLintBoss::isBoss(type)) return nullptr;
    return &kNeeds[static_cast<size_t>(type - LineBoss)];
}

std::set<std::string> names(const pugi::xml_node& list) {
    std::set<std::string> out;
    for (pugi::xml_node c : list.children())
        if (c.type() == pugi::node_element && *c.attribute("Name").value()) out.insert(c.attribute("Name").value());
    return out;
}

int elements(const pugi::xml_node& list) {
    int n = 0;
    // The comparison adds 1 for an element and 0 for a comment or text node.
    for (pugi::xml_node c : list.children()) n += c.type() == pugi::node_element;
    return n;
}

}  // namespace

sLintTemplateFacts cLintBoss::facts(const pugi::xml_node& t) {
    sLintTemplateFacts f;
    for (pugi::xml_node fixture : t.child("Fixtures").children()) {
        if (fixture.type() != pugi::node_element) continue;
        long long id = 0;
        // An id goes into the set only when it could be read, so a fixture without id_fixture does
        // not pass for fixture 0.
        if (cLintWalker::intValue(fixture.child("Setting"), "id_fixture", id)) f.fixtureIds.insert(id);
    }
    f.sounds = names(t.child("SndLib"));
    f.animations = names(t.child("AnimateLib"));
    f.clipSteps = names(t.child("Animate_clip").child("Steps"));
    f.joints = elements(t.child("Joints"));
    // Each step of such a chain may meet a missing element. pugixml then returns a null node,
    // which has no children, so the facts end up as empty sets and zero counts.
    const pugi::xml_node picture = t.child("Entity_pic").child("Picture");
    f.subPictures = elements(picture.child("Pictures"));
    f.particles = elements(picture.child("Particles"));
    return f;
}

void cLintBoss::check(cLintWalker& walker, const pugi::xml_node& at, long long type, long long variant,
                      const std::string& name, const sLintTemplateFacts& f) {
    const sBossNeeds* needs = needsOf(type);
    if (!needs) return;
    const std::string who = "boss template '" + name + "' (" + needs->kind + ", type " + std::to_string(type) + ")";
    // This does not end the check: the template's own needs are still tested for an inert boss.
    if (variant != 0)
        walker.warning(at, "TypeModelObj", "a boss placed with variant " + std::to_string(variant) +
                                               " stays inert: it never fights and never opens the exit (link 666)");
    // A hurtFixture of -1 skips this test, because any fixture then takes the hits. It is the one
    // finding here that counts as an error; the others are warnings.
    if (needs->hurtFixture >= 0 && !f.fixtureIds.count(needs->hurtFixture))
        walker.error(at, "Name", who + " has no fixture " + std::to_string(needs->hurtFixture) +
                                     ": nothing can hurt it, so it cannot be beaten");
    for (long long id : needs->fixtures)
        if (!f.fixtureIds.count(id))
            walker.warning(at, "Name", who + " has no fixture " + std::to_string(id) + ", which its rules test");
    if (!f.sounds.count("boss_music"))
        walker.warning(at, "Name", who + " has no sound \"boss_music\": the fight keeps the level's music");
    for (const char* s : needs->sounds)
        if (!f.sounds.count(s)) walker.warning(at, "Name", who + " has no sound \"" + std::string(s) + "\"");
    for (const char* a : needs->animations)
        if (!f.animations.count(a)) walker.warning(at, "Name", who + " has no animation \"" + std::string(a) + "\"");
    for (const char* step : needs->clipSteps)
        if (!f.clipSteps.count(step)) walker.warning(at, "Name", who + " has no clip step \"" + std::string(step) + "\"");
    // The motor test and the child count below are independent. A skeleton king with 1 joint gets
    // both warnings, with 3 joints only this one; a bear with 1 joint also gets only this one.
    if (needs->motor && f.joints != 2)
        walker.warning(at, "Name", who + " has " + std::to_string(f.joints) +
                                       " joints; its motor drives the first joint only when there are exactly two");
    if (f.joints < needs->children)
        walker.warning(at, "Name", who + " needs " + std::to_string(needs->children) +
                                       " joint children; its main body steers by them");
    // The table gives a minimum here: the charging bull asks for 5 sub-pictures, so 4 warn and 6
    // pass.
    if (f.subPictures < needs->subPictures)
        walker.warning(at, "Name", who + " has " + std::to_string(f.subPictures) + " sub-pictures; it uses " +
                                       std::to_string(needs->subPictures) + " (hit picture, eyes)");
    // Here the number must match exactly: a dragon with 3 systems is warned about just as one with
    // 1 is. Rows with 0 accept any number.
    if (needs->particles > 0 && f.particles != needs->particles)
        walker.warning(at, "Name", who + " has " + std::to_string(f.particles) + " particle systems; its flames need exactly " +
                                       std::to_string(needs->particles));
}
