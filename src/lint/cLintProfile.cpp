/*
 * Checks the player data and level records of a profile template, and looks up the library path
 * that belongs to a line path. checkFile hands the tree to the walker under the kind "Profile",
 * then goes through Progress world by world. Problems go to the walker, while the resolved file
 * pairs of complete records are returned. libraryOfLine loads the template on its own and reports
 * nothing.
 */
#include "lint/cLintProfile.h"

#include <cstdlib>
#include <cstring>

#include "lint/cLintContext.h"
#include "lint/cLintWalker.h"
#include "lint/cLintXml.h"

namespace {

// The number of "prefix<N>" names, or 0.
int numberOf(const char* name, const char* prefix) {
    const size_t n = std::strlen(prefix);
    // A bare prefix, or one followed by anything but digits, gives 0: world_12 gives 12, while
    // world_ and world_1a give 0. world_0 gives 0 too, so it does not count as a world record.
    if (std::strncmp(name, prefix, n) != 0 || !name[n]) return 0;
    for (const char* p = name + n; *p; ++p)
        if (*p < '0' || *p > '9') return 0;
    return std::atoi(name + n);
}

}  // namespace

std::string cLintProfile::libraryOfLine(const std::string& templatePath, const std::string& linePath) {
    cLintXml xml;
    // An unreadable template and an unknown line path both give an empty string, so a caller
    // cannot tell them apart. The path must match exactly, and the first matching record wins.
    if (!xml.load(templatePath) || !xml.parsed()) return "";
    for (pugi::xml_node world : xml.root().child("Progress").children())
        for (pugi::xml_node level : world.children())
            if (linePath == level.attribute("levelpath").value()) return level.attribute("libpath").value();
    return "";
}

std::vector<sLintLevelFiles> cLintProfile::checkFile(cLintContext& context, const std::string& fullPath) {
    std::vector<sLintLevelFiles> levels;
    cLintXml xml;
    if (!context.open(xml, fullPath, "profile template")) return levels;
    cLintWalker walker(context, xml, context.display(fullPath));
    const pugi::xml_node root = xml.root();
    if (std::string(root.name()) != "main") {
        walker.error(root, std::string("root element is <") + root.name() + ">; the profile template has the root <main>");
        return levels;
    }
    walker.walk(root, "Profile");
    for (const char* part : {"PlayerBonus", "Setting"})
        if (!root.child(part)) walker.warning(root, std::string("no <") + part + ">: its values all read as 0");

    const pugi::xml_node progress = root.child("Progress");
    if (!progress) {
        walker.error(root, "no <Progress>: the game has no worlds");
        return levels;
    }
    if (!progress.child("world_1")) walker.error(progress, "no <world_1> in <Progress>: the game has no levels");

    int expected = 1;
    for (pugi::xml_node world : progress.children()) {
        if (world.type() != pugi::node_element) continue;
        const int w = numberOf(world.name(), "world_");
        if (w == 0) {
            walker.warning(world, std::string("<") + world.name() + "> in <Progress> is not a world record (world_1, world_2, ...)");
            continue;
        }
        if (w != expected)
            walker.warning(world, std::string("<") + world.name() + "> follows no <world_" + std::to_string(expected) +
                                      ">: worlds are read from world_1 up to the first missing number");
        // Going on from the number just seen gives one warning per gap: with world_1, world_3,
        // world_4 the warning falls on world_3, where 2 was expected, and not on world_4.
        expected = w + 1;

        int n = 0, open = 0;
        for (pugi::xml_node level : world.children()) {
            if (level.type() != pugi::node_element) continue;
            ++n;
            long long status = 0;
            if (cLintWalker::intValue(level, "status", status) && status > 0) ++open;
            // The name must agree with the position among the child elements: if level_3 comes
            // right after level_1, it is an error, because level_2 is wanted in second place.
            const std::string want = "level_" + std::to_string(n);
            if (want != level.name())
                walker.error(level, std::string("<") + level.name() + "> is level " + std::to_string(n) + " of <" +
                                        world.name() + ">, which the game looks up as <" + want + ">");
            sLintLevelFiles files;
            // Both attributes are checked even if the first one fails, so one run reports both
            // problems; ok then keeps a half-filled pair out of the result.
            bool ok = true;
            for (const char* attribute : {"levelpath", "libpath"}) {
                const pugi::xml_attribute a = level.attribute(attribute);
                const std::string role = std::strcmp(attribute, "levelpath") == 0 ? "line file" : "library file";
                if (!a || !*a.value()) {
                    walker.error(level, std::string("level record has no ") + attribute + " (its " + role + ")");
                    ok = false;
                    continue;
                }
                if (!context.exists(a.value())) {
                    walker.error(level, attribute, "level " + role + " '" + a.value() + "' not found");
                    ok = false;
                    continue;
                }
                (std::strcmp(attribute, "levelpath") == 0 ? files.line : files.library) = context.resolve(a.value());
            }
            if (ok) levels.push_back(files);
        }
        if (n == 0) walker.error(world, std::string("world record <") + world.name() + "> has no levels");
        // Asked only of world_1, and only if it has levels, because an empty world already got its
        // own error above.
        if (w == 1 && n > 0 && open == 0)
            walker.warning(world, "no level of <world_1> is open (status above 0): a new player cannot start a level");
    }
    return levels;
}
