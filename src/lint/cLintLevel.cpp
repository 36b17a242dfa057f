/*
 * Checks a level's library and its line file, the second against the names found in the first. A
 * library is read into sets of sound, template and background names plus facts for each template,
 * and kept by path, so several line files can share it. The line check then goes through the
 * placed objects in file order, carrying movement and variant numbers from one to the next as it
 * goes, and looks up template and background names in the library. Names from the play screen come
 * from the shared context, so they can be compared only once that has been filled.
 */
#include "lint/cLintLevel.h"

#include <vector>

#include "lint/cLintContext.h"
#include "lint/cLintReport.h"
#include "lint/cLintSchema.h"
#include "lint/cLintValues.h"
#include "lint/cLintWalker.h"
#include "lint/cLintXml.h"
#include "entities/cEntityKinds.h"

namespace {

// Indexed by TypeMove: 0, 1, 2. The strings are element names looked up exactly as written here,
// so order and spelling both matter.
const char* const kMoveElements[] = {"GravityMove", "RandomeMove", "PathMove"};

// Gives an empty string when there is no close name, so callers can append the result to a message
// without a test.
std::string didYouMean(const std::string& name, const std::set<std::string>& known) {
    const std::string s = cLintSchema::suggest(name, std::vector<std::string>(known.begin(), known.end()));
    return s.empty() ? std::string() : " (did you mean '" + s + "'?)";
}

// The movement element a controller of `typeMove` reads, against what the object gives.
void checkMoveElement(cLintWalker& walker, const pugi::xml_node& move, long long typeMove) {
    // The range test guards the array index below. An object's number outside 0 to 2 is reported
    // by line(), not here.
    if (!move || typeMove < 0 || typeMove > 2) return;
    const char* wanted = kMoveElements[typeMove];
    // With the wanted element present, further movement elements beside it are not mentioned. With
    // TypeMove 2 and just a <GravityMove>, the loop below warns at that <GravityMove>; with no
    // movement element at all nothing is said.
    if (move.child(wanted)) return;
    for (const char* other : kMoveElements)
        if (move.child(other))
            walker.warning(move.child(other), std::string("TypeMove ") + std::to_string(typeMove) + " reads <" + wanted +
                                                  ">; this <" + other + "> is ignored");
}

}  // namespace

bool cLintLevel::isKnownType(long long t) { return cEntityKinds::isKnown(t); }

const sLintLibrary& cLintLevel::library(const std::string& fullPath) {
    auto it = libraries_.find(fullPath);
    if (it != libraries_.end()) return it->second;
    // The entry is made before reading, so a library that cannot be read is remembered too, with
    // read false, and is not opened and reported again. References handed out stay valid while
    // others are added, because std::map does not move its elements.
    sLintLibrary& lib = libraries_[fullPath];
    readLibrary(fullPath, lib, true);
    return lib;
}

sLintLibrary cLintLevel::libraryNames(const std::string& contentRoot, const std::string& fullPath) {
    // Messages raised while reading go into this local report and vanish with it. The names are
    // returned by value, as the level that read them is local as well.
    cLintReport quiet;
    cLintContext context(contentRoot, quiet);
    cLintLevel level(context);
    sLintLibrary lib;
    level.readLibrary(fullPath, lib, false);
    return lib;
}

void cLintLevel::readLibrary(const std::string& fullPath, sLintLibrary& lib, bool reporting) {
    lib.shown = context_.display(fullPath);
    cLintXml xml;
    if (!context_.open(xml, fullPath, "level library")) return;
    cLintWalker walker(context_, xml, lib.shown);
    walker.addStandardHooks();
    const pugi::xml_node root = xml.root();
    if (std::string(root.name()) != "Board") {
        walker.error(root, std::string("root element is <") + root.name() + ">; a level library has the root <Board>");
        return;
    }
    // Set once the root is known to be right. Until then line() must not use the name sets, or
    // every object would seem to name a missing template.
    lib.read = true;
    // The walk over the whole tree is left out when just the names are wanted.
    if (reporting) walker.walk(root, "LevelLibrary");
    if (!root.child("Setting")) walker.error(root, "level library has no <Setting> (it is required)");

    // Fills one name set from the children of a list. A missing list gives a null node without
    // children, so its set stays empty. An entry without a Name is warned about and left out, so
    // an empty name is never found in a set.
    auto collect = [&](const pugi::xml_node& list, std::set<std::string>& out, const char* what) {
        for (pugi::xml_node c : list.children()) {
            if (c.type() != pugi::node_element) continue;
            const std::string n = c.attribute("Name").value();
            if (n.empty()) {
                walker.warning(c, std::string(what) + " without a Name cannot be used");
                continue;
            }
            if (!out.insert(n).second)
                walker.warning(c, "Name", std::string("second ") + what + " named '" + n + "': the first is used");
        }
    };
    collect(root.child("SoundLib"), lib.sounds, "sound");
    collect(root.child("Lib"), lib.templates, "template");
    collect(root.child("LibBackground"), lib.backgrounds, "background picture");

    for (pugi::xml_node t : root.child("Lib").children()) {
        // emplace keeps an existing entry, so for a repeated name the facts are those of the first
        // template, in line with the name set.
        if (t.type() == pugi::node_element && *t.attribute("Name").value())
            lib.facts.emplace(t.attribute("Name").value(), cLintBoss::facts(t));
        for (pugi::xml_node s : t.child("SndLib").children()) {
            if (s.type() != pugi::node_element) continue;
            const std::string name = s.attribute("Lib").value();
            // Needs the sounds collected above. With no sound at all the message speaks of the
            // empty library, as calling each name unknown would hide the cause.
            if (lib.sounds.empty())
                walker.warning(s, "sound effect refers to the sound library, but the level has no <SoundLib> sound");
            else if (!lib.sounds.count(name))
                walker.warning(s, "Lib", "sound '" + name + "' is not in <SoundLib>; the first sound plays instead" +
                                             didYouMean(name, lib.sounds));
        }
    }
    if (pugi::xml_node cube = root.child("Cube")) {
        // Movement type 0 is assumed when the cube's setting gives none, so a <GravityMove> is
        // then expected.
        long long typeMove = 0;
        cLintWalker::intValue(cube.child("setting"), "TypeMove", typeMove);
        checkMoveElement(walker, cube.child("Move"), typeMove);
    }
}

// With a null or unread library the file's own structure, numbers and play screen names are still
// checked; template, boss and background checks are passed over.
void cLintLevel::line(const std::string& fullPath, const sLintLibrary* lib) {
    cLintXml xml;
    if (!context_.open(xml, fullPath, "level line file")) return;
    cLintWalker walker(context_, xml, context_.display(fullPath));
    walker.addStandardHooks();
    const pugi::xml_node root = xml.root();
    if (std::string(root.name()) != "Board") {
        walker.error(root, std::string("root element is <") + root.name() + ">; a level line file has the root <Board>");
        return;
    }
    walker.walk(root, "LevelLine");

    const pugi::xml_node lineNode = root.child("Line");
    if (!lineNode) walker.warning(root, "no <Line>: the level has no objects");
    if (lineNode) {
        if (!lineNode.attribute("WorldSize")) walker.warning(lineNode, "<Line> has no WorldSize");
        if (!lineNode.attribute("EggPos")) walker.warning(lineNode, "<Line> has no EggPos: the egg starts at (0, 0)");
        double w = 0, h = 0, x = 0, y = 0;
        const bool sized = cLintWalker::vecValue(lineNode, "WorldSize", w, h);
        if (sized && (w <= 0 || h <= 0)) walker.warning(lineNode, "WorldSize", "WorldSize is not positive");
        // The position is compared only with a usable world size. The borders count as inside: in
        // a world of 20 x 10 an egg at 20 10 passes, one at 20.5 5 is warned about.
        if (sized && w > 0 && h > 0 && cLintWalker::vecValue(lineNode, "EggPos", x, y) &&
            (x < 0 || y < 0 || x > w || y > h))
            walker.warning(lineNode, "EggPos", "EggPos lies outside the world (WorldSize " + cLintValues::format(w) + " " +
                                                   cLintValues::format(h) + ")");
        const std::string music = lineNode.attribute("LevelMusic").value();
        // A missing LevelMusic reads as an empty name and is warned about as well, since the first
        // track would play. An unread play screen or an empty track list turns the check off.
        if (context_.boardRead && !context_.musicNames.empty() && !context_.musicNames.count(music))
            walker.warning(lineNode, "LevelMusic", "LevelMusic '" + music +
                                                       "' is not a track of the play screen's <MusicLib>; the first track plays" +
                                                       didYouMean(music, context_.musicNames));
        const std::string parallax = lineNode.attribute("LevelParallax").value();
        // Unlike the music, a level without the LevelParallax attribute draws no warning.
        if (context_.boardRead && lineNode.attribute("LevelParallax") && !context_.parallaxNames.count(parallax))
            walker.warning(lineNode, "LevelParallax", "LevelParallax '" + parallax +
                                                          "' is not a set of the play screen's <ParallaxLib>" +
                                                          didYouMean(parallax, context_.parallaxNames));
    }

    // Numbers an object leaves out carry over from the object before it.
    long long typeMove = 0, variant = 0;
    // True while the bad TypeMove in force has been reported. If one object writes 7, it gets the
    // error; the next, which writes none, stays silent; a third that writes 7 again gets its own
    // error.
    bool moveReported = false;
    for (pugi::xml_node object : lineNode.children()) {
        if (object.type() != pugi::node_element) continue;
        const pugi::xml_node setting = object.child("setting");
        // Type and name start afresh for each object; just typeMove and variant live outside the
        // loop and carry over.
        long long type = 0;
        std::string name;
        if (!setting) {
            walker.warning(object, "object without <setting>: it has type 0, no name, and the previous object's numbers");
        } else {
            cLintWalker::intValue(setting, "TypeObj", type);
            name = setting.attribute("Name").value();
            // Read before the type is judged, so that an object skipped below for its type still
            // passes its numbers on to the next.
            if (cLintWalker::intValue(setting, "TypeMove", typeMove)) moveReported = false;
            cLintWalker::intValue(setting, "TypeModelObj", variant);
        }
        // Messages point at the setting, where the attributes are written, or at the object itself
        // if it has none.
        const pugi::xml_node at = setting ? setting : object;
        if (!isKnownType(type)) {
            walker.error(at, "TypeObj", "unknown object type " + std::to_string(type) +
                                            ": no class has this number (" + cEntityKinds::knownNumbers() +
                                            "); nothing is created");
            // Nothing is created for this object, so its movement and template are not worth
            // checking.
            continue;
        }
        if (!cEntityKinds::find(static_cast<int>(type))) continue;  // positions only
        // A bad number is named where it is written, not again for the objects that inherit it.
        if ((typeMove < 0 || typeMove > 2) && !moveReported) {
            walker.error(at, "TypeMove", "TypeMove " + std::to_string(typeMove) +
                                             " is not 0 (gravity), 1 (random) or 2 (path)");
            moveReported = true;
        }
        checkMoveElement(walker, object.child("move"), typeMove);
        if (lib && lib->read) {
            if (name.empty())
                walker.error(at, "object of type " + std::to_string(type) + " has no Name: it names no template");
            else if (!lib->templates.count(name))
                walker.error(at, "Name", "object names template '" + name + "', which " + lib->shown +
                                             " does not have" + didYouMean(name, lib->templates));
            // Looked up by name, so an object whose template is missing has no facts and gets no
            // boss check on top of its error.
            auto facts = lib->facts.find(name);
            if (cLintBoss::isBoss(type) && facts != lib->facts.end())
                cLintBoss::check(walker, at, type, variant, name, facts->second);
        }
    }

    for (pugi::xml_node tile : root.child("BackGround").children()) {
        if (tile.type() != pugi::node_element || !lib || !lib->read) continue;
        // A tile without a Name gives an empty string, which the library's set never holds, so it
        // is an error too; the message then points at the tile instead of an attribute.
        const std::string name = tile.attribute("Name").value();
        if (!lib->backgrounds.count(name))
            walker.error(tile, tile.attribute("Name") ? "Name" : nullptr,
                         "background tile names '" + name + "', which is not a picture of " + lib->shown +
                             "'s <LibBackground>" + didYouMean(name, lib->backgrounds));
    }
}
