// World 1 is the course that shows the player every trap, mechanism, loot and breakable of
// the game. These tests read the world-1 levels the profile template names (their line and
// library files) and list the kinds of object they place, decoded the way the board decodes
// them: the object type, and for the kinds that need it the variant (plate and lever kinds,
// bridge or door, gravity-block kind, teleport link, crash kind). A kind that no world-1
// level uses fails the test, and the missing kinds are printed.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "entities/traps/cEnBridge.h"
#include "entities/traps/cEnButton.h"
#include "entities/loot/cEnCrash.h"
#include "entities/traps/cEnGravity.h"
#include "entities/traps/cEnTeleport.h"
#include "entities/eTypeObjectInLine.h"

namespace {

// One object of a line file, with the numbers that the board keeps for it.
struct PlacedObject {
    int type = 0;
    int move = 0;
    int link = 0;
    int kind = 0;
    std::string name;
};

// What the kinds are judged by: one level's objects and names, and its library's facts.
struct LevelContent {
    std::string label;
    std::vector<PlacedObject> objects;
    std::string music, parallax;
    std::set<std::string> ropeTemplates;  // library templates with a drawn rope joint
    bool hasCubeTemplate = false;         // what cube plates and cube levers hand out
};

// The names board.xml offers for level music and parallax backgrounds.
struct BoardNames {
    std::set<std::string> music, parallax;
};

// Reads the objects of a "Line" element. A number an object leaves out keeps the previous
// object's value, and an object without "setting" keeps all of them with an empty name;
// "TypeObj" alone falls back to 0 when a setting leaves it out.
std::vector<PlacedObject> readObjects(const pugi::xml_node& line) {
    std::vector<PlacedObject> out;
    PlacedObject current;
    for (const pugi::xml_node& o : line.children()) {
        if (o.type() != pugi::node_element) continue;
        current.name.clear();
        if (const pugi::xml_node s = o.child("setting")) {
            current.type = s.attribute("TypeObj").as_int(0);
            current.name = s.attribute("Name").as_string();
            current.move = s.attribute("TypeMove").as_int(current.move);
            current.link = s.attribute("ID_Obj_Uniq").as_int(current.link);
            current.kind = s.attribute("TypeModelObj").as_int(current.kind);
        }
        out.push_back(current);
    }
    return out;
}

bool hasDrawnRope(const pugi::xml_node& entity) {
    for (const pugi::xml_node& joints : entity.children("Joints"))
        for (const pugi::xml_node& child : joints.children()) {
            const pugi::xml_node s = child.child("EntitySetting");
            if (s && s.attribute("JointType").as_int(0) == 10 && s.attribute("DrawRope").as_bool(false)) return true;
            if (hasDrawnRope(child)) return true;
        }
    return false;
}

void readLibrary(const pugi::xml_node& board, LevelContent& level) {
    for (const pugi::xml_node& t : board.child("Lib").children())
        if (t.type() == pugi::node_element && hasDrawnRope(t)) level.ropeTemplates.insert(t.attribute("Name").as_string());
    level.hasCubeTemplate = bool(board.child("Cube").child("setting"));
}

void readLine(const pugi::xml_node& board, LevelContent& level) {
    const pugi::xml_node line = board.child("Line");
    level.music = line.attribute("LevelMusic").as_string();
    level.parallax = line.attribute("LevelParallax").as_string();
    level.objects = readObjects(line);
}

BoardNames readBoardNames(const pugi::xml_node& board) {
    BoardNames names;
    for (const pugi::xml_node& t : board.child("MusicLib").children())
        if (t.type() == pugi::node_element) names.music.insert(t.attribute("Name").as_string());
    for (const pugi::xml_node& s : board.child("ParallaxLib").children())
        if (s.type() == pugi::node_element) names.parallax.insert(s.attribute("Name").as_string());
    return names;
}

// --- the kinds of the course ---

using ObjectTest = std::function<bool(const PlacedObject&)>;
using LevelTest = std::function<bool(const LevelContent&, const BoardNames&)>;

LevelTest any(ObjectTest t) {
    return [t](const LevelContent& l, const BoardNames&) {
        for (const PlacedObject& o : l.objects)
            if (t(o)) return true;
        return false;
    };
}

ObjectTest typed(int type) {
    return [type](const PlacedObject& o) { return o.type == type; };
}

ObjectTest variant(int type, int kind) {
    return [type, kind](const PlacedObject& o) { return o.type == type && o.kind == kind; };
}

ObjectTest teleport(bool (*linkMatches)(int)) {
    return [linkMatches](const PlacedObject& o) { return o.type == LineTeleport && linkMatches(o.link); };
}

bool isExitLink(int link) { return link == cEnTeleport::kExitLink; }
bool isTeleporterLink(int link) { return link == cEnTeleport::kTeleportLink; }
bool isSwitchLink(int link) { return !isExitLink(link) && !isTeleporterLink(link); }

// A dispenser needs the library's cube to hand out.
LevelTest dispenser(int kind) {
    const LevelTest placed = any(variant(LineButton, kind));
    return [placed](const LevelContent& l, const BoardNames& b) { return l.hasCubeTemplate && placed(l, b); };
}

// The skull starts captive in a chest; only an object with the chest's key link opens it.
bool chestStart(const LevelContent& l, const BoardNames& b) {
    const LevelTest key = any([](const PlacedObject& o) { return o.link == cEnCrash::kChestKeyLink; });
    return any(variant(LineCrash, CrashKindChest))(l, b) && key(l, b);
}

bool drawnRope(const LevelContent& l, const BoardNames&) {
    for (const PlacedObject& o : l.objects)
        if (o.type < LinePlayerRespawn && l.ropeTemplates.count(o.name)) return true;
    return false;
}

bool knownMusic(const LevelContent& l, const BoardNames& b) { return b.music.count(l.music) > 0; }
bool knownParallax(const LevelContent& l, const BoardNames& b) { return b.parallax.count(l.parallax) > 0; }

struct Kind {
    const char* name;
    LevelTest present;
};

const std::vector<Kind>& courseKinds() {
    static const std::vector<Kind> kinds = {
        {"latching plate", any(variant(LineButton, cEnButton::KindLatching))},
        {"timed plate", any(variant(LineButton, cEnButton::KindTimed))},
        {"hold plate", any(variant(LineButton, cEnButton::KindHold))},
        {"cancel plate", any(variant(LineButton, cEnButton::KindCancel))},
        {"lift plate", any(variant(LineButton, cEnButton::KindLift))},
        {"fireball plate", any(variant(LineButton, cEnButton::KindFireballPlate))},
        {"cube plate", dispenser(cEnButton::KindCubePlate)},
        {"cube lever", dispenser(cEnButton::KindCubeLever)},
        {"lever", any(variant(LineButton, cEnButton::KindLever))},
        {"four-position lever", any(variant(LineButton, cEnButton::KindLever4))},
        {"pit stop", any(variant(LineButton, cEnButton::KindPitStop))},
        {"switched bridge", any(variant(LineBridge, cEnBridge::KindSwitched))},
        {"door", any(variant(LineBridge, cEnBridge::KindDoor))},
        {"press", any(typed(LinePress))},
        {"spikes", any(typed(LineSpikes))},
        {"saw", any(typed(LineSaw))},
        {"crumbling block", any(variant(LineGravity, cEnGravity::KindCrumbling))},
        {"released block", any(variant(LineGravity, cEnGravity::KindReleased))},
        {"trigger", any(typed(LineTrigger))},
        {"teleporter", any(teleport(isTeleporterLink))},
        {"remote switch", any(teleport(isSwitchLink))},
        {"666 exit", any(teleport(isExitLink))},
        {"coin", any(typed(LineLut))},
        {"vase", any(variant(LineCrash, CrashKindVase))},
        {"box", any(variant(LineCrash, CrashKindBox))},
        {"chest start", chestStart},
        {"coffin", any(variant(LineCrash, CrashKindCoffin))},
        {"spring", any(typed(LineJumper))},
        {"axe", any(typed(LineAxe))},
        {"drawn rope", drawnRope},
        {"level music", knownMusic},
        {"parallax background", knownParallax},
    };
    return kinds;
}

std::vector<std::string> missingKinds(const std::vector<LevelContent>& levels, const BoardNames& board) {
    std::vector<std::string> missing;
    for (const Kind& k : courseKinds()) {
        bool found = false;
        for (const LevelContent& l : levels) found = found || k.present(l, board);
        if (!found) missing.push_back(k.name);
    }
    return missing;
}

std::string joined(const std::vector<std::string>& names) {
    std::ostringstream out;
    for (size_t i = 0; i < names.size(); ++i) out << (i ? ", " : "") << names[i];
    return out.str();
}

// --- reading the shipped content ---

// The content root (holds hd/): $EGG_CONTENT when set, as for the egg command, else the
// shipped content.
std::string hdRoot() {
    const char* env = std::getenv("EGG_CONTENT");
    return std::string(env && *env ? env : EGG_SOURCE_DIR "/content") + "/hd/";
}

const std::string kHd = hdRoot();

struct LevelFiles {
    std::string line, lib;
};

std::vector<LevelFiles> worldOneFiles() {
    std::vector<LevelFiles> out;
    pugi::xml_document doc;
    if (!doc.load_file((kHd + "xml/datag.xml").c_str())) return out;
    for (const pugi::xml_node& l : doc.child("main").child("Progress").child("world_1").children())
        if (l.type() == pugi::node_element)
            out.push_back({l.attribute("levelpath").as_string(), l.attribute("libpath").as_string()});
    return out;
}

// Loads the levels of the given records; a file that is missing or broken is reported in
// `errors`.
std::vector<LevelContent> loadLevels(const std::vector<LevelFiles>& files, std::vector<std::string>& errors) {
    std::vector<LevelContent> levels;
    for (const LevelFiles& f : files) {
        LevelContent level;
        level.label = f.line;
        pugi::xml_document line, lib;
        if (!line.load_file((kHd + f.line).c_str())) errors.push_back("cannot read " + f.line);
        else readLine(line.child("Board"), level);
        if (!lib.load_file((kHd + f.lib).c_str())) errors.push_back("cannot read " + f.lib);
        else readLibrary(lib.child("Board"), level);
        levels.push_back(level);
    }
    return levels;
}

std::vector<LevelContent> loadWorldOne(std::vector<std::string>& errors) { return loadLevels(worldOneFiles(), errors); }

BoardNames loadBoardNames() {
    pugi::xml_document doc;
    doc.load_file((kHd + "xml/board.xml").c_str());
    return readBoardNames(doc.child("Board"));
}

// --- the enemies of the whole game ---

// An enemy as a level places it: its line type and its variant (0 awake, 1 asleep).
struct EnemyPlacement {
    const char* name;
    int type, kind;
};

// Every placement that has a behaviour of its own; a ghost of any other variant stays inert.
const std::vector<EnemyPlacement>& enemyPlacements() {
    static const std::vector<EnemyPlacement> placements = {
        {"walker awake", LineEnemy, 0},  {"walker asleep", LineEnemy, 1}, {"ghost", LineGhost, 0},
        {"golem awake", LineGolem, 0},   {"golem asleep", LineGolem, 1},  {"spider awake", LineSpider, 0},
        {"spider asleep", LineSpider, 1},
    };
    return placements;
}

constexpr size_t kLevelsPerPlacement = 3;

// The placements that fewer than kLevelsPerPlacement levels use, each with its count.
std::vector<std::string> scarceEnemies(const std::vector<LevelContent>& levels) {
    std::vector<std::string> scarce;
    for (const EnemyPlacement& p : enemyPlacements()) {
        size_t n = 0;
        for (const LevelContent& l : levels) n += any(variant(p.type, p.kind))(l, BoardNames()) ? 1 : 0;
        if (n < kLevelsPerPlacement) scarce.push_back(std::string(p.name) + " (" + std::to_string(n) + ")");
    }
    return scarce;
}

// The level records of every world of the profile template, with their world and number.
struct LevelRecord {
    int world = 0, level = 0;
    LevelFiles files;
};

std::vector<LevelRecord> allLevelRecords() {
    std::vector<LevelRecord> out;
    pugi::xml_document doc;
    if (!doc.load_file((kHd + "xml/datag.xml").c_str())) return out;
    for (const pugi::xml_node& w : doc.child("main").child("Progress").children()) {
        const std::string wn = w.name();
        if (wn.rfind("world_", 0) != 0) continue;
        for (const pugi::xml_node& l : w.children()) {
            const std::string ln = l.name();
            if (l.type() != pugi::node_element || ln.rfind("level_", 0) != 0) continue;
            out.push_back({std::atoi(wn.c_str() + 6), std::atoi(ln.c_str() + 6),
                           {l.attribute("levelpath").as_string(), l.attribute("libpath").as_string()}});
        }
    }
    return out;
}

// The solution script a level record needs: tests/solutions/wW_lLL.input.
std::string solutionName(int world, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "w%d_l%02d.input", world, level);
    return name;
}

// --- reading fixtures held in strings ---

LevelContent levelFromText(const char* lineXml, const char* libXml) {
    LevelContent level;
    pugi::xml_document line, lib;
    EXPECT_TRUE(line.load_string(lineXml)) << lineXml;
    EXPECT_TRUE(lib.load_string(libXml)) << libXml;
    readLine(line.child("Board"), level);
    readLibrary(lib.child("Board"), level);
    return level;
}

bool hasKind(const LevelContent& level, const BoardNames& board, const std::string& name) {
    for (const Kind& k : courseKinds())
        if (name == k.name) return k.present(level, board);
    ADD_FAILURE() << "no kind named " << name;
    return false;
}

const char* const kEmptyLib = "<Board><Setting/><Lib/></Board>";

}  // namespace

TEST(WorldOneKinds, EveryKindOfTheCourseAppearsInSomeWorldOneLevel) {
    std::vector<std::string> errors;
    const std::vector<LevelContent> levels = loadWorldOne(errors);
    EXPECT_GE(levels.size(), 12u) << "world 1 should have at least 12 levels";
    EXPECT_TRUE(errors.empty()) << joined(errors);
    const std::vector<std::string> missing = missingKinds(levels, loadBoardNames());
    if (!missing.empty()) std::cout << "[ missing  ] world 1 lacks: " << joined(missing) << "\n";
    EXPECT_TRUE(missing.empty()) << "kinds no world-1 level uses: " << joined(missing);
}

TEST(WorldOneKinds, EveryLevelNamesMusicAndParallaxThatTheBoardHas) {
    std::vector<std::string> errors;
    const std::vector<LevelContent> levels = loadWorldOne(errors);
    const BoardNames board = loadBoardNames();
    ASSERT_FALSE(board.music.empty());
    ASSERT_FALSE(board.parallax.empty());
    for (const LevelContent& l : levels) {
        if (l.objects.empty()) continue;  // unreadable: reported by the test above
        EXPECT_TRUE(knownMusic(l, board)) << l.label << ": music '" << l.music << "' is not in board.xml";
        EXPECT_TRUE(knownParallax(l, board)) << l.label << ": parallax '" << l.parallax << "' is not in board.xml";
    }
}

// Numbers an object leaves out carry over from the previous object, as the board reads them.
TEST(WorldOneKinds, ObjectsInheritTheNumbersTheyLeaveOut) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        "<Line>"
        "<O><setting TypeObj='1' Name='a' TypeMove='2' ID_Obj_Uniq='40' TypeModelObj='4'/></O>"
        "<!-- a comment is no object -->"
        "<O><setting TypeObj='11' Name='b'/></O>"
        "<O><move/></O>"
        "<O><setting Name='c' TypeModelObj='1'/></O>"
        "</Line>"));
    const std::vector<PlacedObject> objects = readObjects(doc.child("Line"));
    struct Expect { int type, move, link, kind; const char* name; };
    const Expect expected[] = {
        {1, 2, 40, 4, "a"},
        {11, 2, 40, 4, "b"},  // the numbers of "a"
        {11, 2, 40, 4, ""},   // no setting: all numbers kept, no name
        {0, 2, 40, 1, "c"},   // TypeObj is not inherited
    };
    ASSERT_EQ(objects.size(), std::size(expected));
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[i].type, expected[i].type);
        EXPECT_EQ(objects[i].move, expected[i].move);
        EXPECT_EQ(objects[i].link, expected[i].link);
        EXPECT_EQ(objects[i].kind, expected[i].kind);
        EXPECT_EQ(objects[i].name, expected[i].name);
    }
}

// Each kind is told apart by its type and variant, not by the type alone.
TEST(WorldOneKinds, KindsAreToldApartByTypeAndVariant) {
    struct Case {
        const char* objects;  // children of Line
        const char* kind;
        bool present;
    };
    const Case cases[] = {
        {"<O><setting TypeObj='18' ID_Obj_Uniq='666'/></O>", "666 exit", true},
        {"<O><setting TypeObj='18' ID_Obj_Uniq='666'/></O>", "teleporter", false},
        {"<O><setting TypeObj='18' ID_Obj_Uniq='666'/></O>", "remote switch", false},
        {"<O><setting TypeObj='18' ID_Obj_Uniq='776'/></O>", "teleporter", true},
        {"<O><setting TypeObj='18' ID_Obj_Uniq='40'/></O>", "remote switch", true},
        {"<O><setting TypeObj='11' TypeModelObj='0'/></O>", "crumbling block", true},
        {"<O><setting TypeObj='11' TypeModelObj='0'/></O>", "released block", false},
        {"<O><setting TypeObj='2' TypeModelObj='2'/></O>", "door", true},
        {"<O><setting TypeObj='2' TypeModelObj='2'/></O>", "switched bridge", false},
        {"<O><setting TypeObj='1' TypeModelObj='8'/></O>", "pit stop", true},
        {"<O><setting TypeObj='1' TypeModelObj='8'/></O>", "latching plate", false},
        {"<O><setting TypeObj='14' TypeModelObj='3'/></O>", "coffin", true},
        {"<O><setting TypeObj='14' TypeModelObj='3'/></O>", "vase", false},
        // The variant of a second object may come from the first.
        {"<O><setting TypeObj='14' TypeModelObj='1'/></O><O><setting TypeObj='1'/></O>", "timed plate", true},
        {"<O><setting TypeObj='14' TypeModelObj='7'/></O><O><setting TypeObj='1'/></O>", "lever", true},
        // A chest is a chest start only with its key in the level.
        {"<O><setting TypeObj='14' TypeModelObj='2'/></O>", "chest start", false},
        {"<O><setting TypeObj='14' TypeModelObj='2'/></O><O><setting TypeObj='5' ID_Obj_Uniq='123'/></O>",
         "chest start", true},
        // A dispenser without the library's cube hands nothing out.
        {"<O><setting TypeObj='1' TypeModelObj='4'/></O>", "cube plate", false},
    };
    const BoardNames board;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " in " + c.objects);
        const std::string line = std::string("<Board><Line>") + c.objects + "</Line></Board>";
        EXPECT_EQ(hasKind(levelFromText(line.c_str(), kEmptyLib), board, c.kind), c.present);
    }
}

TEST(WorldOneKinds, DispensersAndRopesNeedTheirLibraryParts) {
    const char* lib =
        "<Board><Setting/><Lib>"
        "<Lantern Name='hung'><Joints><Light><EntitySetting JointType='10' DrawRope='true'/></Light></Joints></Lantern>"
        "<Lantern Name='bare'><Joints><Light><EntitySetting JointType='10' DrawRope='false'/></Light></Joints></Lantern>"
        "<Crane Name='deep'><Joints><Arm><EntitySetting JointType='1'/><Joints><Hook>"
        "<EntitySetting JointType='10' DrawRope='1'/></Hook></Joints></Arm></Joints></Crane>"
        "</Lib><Cube><setting TypeObj='5' Name='cube'/></Cube></Board>";
    struct Case {
        const char* objects;
        const char* kind;
        bool present;
    };
    const Case cases[] = {
        {"<O><setting TypeObj='0' Name='hung'/></O>", "drawn rope", true},
        {"<O><setting TypeObj='0' Name='bare'/></O>", "drawn rope", false},
        {"<O><setting TypeObj='0' Name='deep'/></O>", "drawn rope", true},
        {"<O><setting TypeObj='0' Name='elsewhere'/></O>", "drawn rope", false},
        {"<O><setting TypeObj='100' Name='hung'/></O>", "drawn rope", false},  // a respawn point draws nothing
        {"<O><setting TypeObj='1' TypeModelObj='4'/></O>", "cube plate", true},
        {"<O><setting TypeObj='1' TypeModelObj='11'/></O>", "cube lever", true},
    };
    const BoardNames board;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " in " + c.objects);
        const std::string line = std::string("<Board><Line>") + c.objects + "</Line></Board>";
        EXPECT_EQ(hasKind(levelFromText(line.c_str(), lib), board, c.kind), c.present);
    }
}

TEST(WorldOneKinds, MusicAndParallaxMustNameTheBoardsEntries) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        "<Board><MusicLib><Track Name='forest'/><Track Name='crypt'/></MusicLib>"
        "<ParallaxLib><Set Name='hills'/></ParallaxLib></Board>"));
    const BoardNames board = readBoardNames(doc.child("Board"));
    const LevelContent known =
        levelFromText("<Board><Line LevelMusic='crypt' LevelParallax='hills'/></Board>", kEmptyLib);
    const LevelContent unknown =
        levelFromText("<Board><Line LevelMusic='Crypt' LevelParallax='clouds'/></Board>", kEmptyLib);
    EXPECT_TRUE(hasKind(known, board, "level music"));
    EXPECT_TRUE(hasKind(known, board, "parallax background"));
    EXPECT_FALSE(hasKind(unknown, board, "level music"));  // names are matched exactly
    EXPECT_FALSE(hasKind(unknown, board, "parallax background"));
    // The course of that one level lacks the coin but not the music.
    std::vector<std::string> missing = missingKinds({known}, board);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), std::string("level music")), 0);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), std::string("coin")), 1);
}

// Each enemy, awake and asleep, meets the player in several levels of the game, not once.
TEST(ShippedEnemies, EveryEnemyPlacementIsUsedInAtLeastThreeLevels) {
    std::vector<LevelFiles> files;
    for (const LevelRecord& r : allLevelRecords()) files.push_back(r.files);
    ASSERT_FALSE(files.empty());
    std::vector<std::string> errors;
    const std::vector<LevelContent> levels = loadLevels(files, errors);
    EXPECT_TRUE(errors.empty()) << joined(errors);
    const std::vector<std::string> scarce = scarceEnemies(levels);
    EXPECT_TRUE(scarce.empty()) << "enemies placed in fewer than " << kLevelsPerPlacement
                                << " levels (levels using them): " << joined(scarce);
}

TEST(ShippedEnemies, EveryLevelOfTheProfileTemplateHasASolution) {
    const std::vector<LevelRecord> records = allLevelRecords();
    ASSERT_GE(records.size(), 20u);
    const std::filesystem::path dir = std::filesystem::path(EGG_SOURCE_DIR) / "tests" / "solutions";
    for (const LevelRecord& r : records) {
        const std::string name = solutionName(r.world, r.level);
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / name)) << r.files.line << " has no solution " << name;
    }
}

// A placement counts once per level however often the level places it, the variant tells
// awake from asleep, and a ghost that is not variant 0 counts for nothing.
TEST(ShippedEnemies, PlacementsAreCountedPerLevelByTypeAndVariant) {
    const char* const walkerAwake = "<O><setting TypeObj='7' TypeModelObj='0'/></O>";
    const char* const walkerAsleep = "<O><setting TypeObj='7' TypeModelObj='1'/></O>";
    const char* const inertGhost = "<O><setting TypeObj='8' TypeModelObj='1'/></O>";
    const char* const ghost = "<O><setting TypeObj='8' TypeModelObj='0'/></O>";
    auto level = [](std::vector<const char*> objects) {
        std::string line = "<Board><Line>";
        for (const char* o : objects) line += o;
        return levelFromText((line + "</Line></Board>").c_str(), kEmptyLib);
    };
    auto scarce = [](const std::vector<LevelContent>& levels, const std::string& name) {
        for (const std::string& s : scarceEnemies(levels))
            if (s.rfind(name + " (", 0) == 0) return true;
        return false;
    };
    struct Case {
        std::vector<std::vector<const char*>> levels;
        const char* placement;
        bool scarce;
    };
    const std::vector<Case> cases = {
        {{{walkerAwake}, {walkerAwake}, {walkerAwake}}, "walker awake", false},
        {{{walkerAwake, walkerAwake, walkerAwake}}, "walker awake", true},  // one level, three times
        {{{walkerAwake}, {walkerAwake}, {walkerAsleep}}, "walker awake", true},
        {{{walkerAwake}, {walkerAwake}, {walkerAsleep}}, "walker asleep", true},
        {{{inertGhost}, {inertGhost}, {inertGhost}}, "ghost", true},
        {{{ghost}, {ghost, walkerAsleep}, {ghost}}, "ghost", false},
        {{{}, {}, {}}, "spider asleep", true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::to_string(i) + ": " + cases[i].placement);
        std::vector<LevelContent> levels;
        for (const auto& objects : cases[i].levels) levels.push_back(level(objects));
        EXPECT_EQ(scarce(levels, cases[i].placement), cases[i].scarce);
    }
    EXPECT_EQ(solutionName(1, 3), "w1_l03.input");
    EXPECT_EQ(solutionName(2, 16), "w2_l16.input");
}
