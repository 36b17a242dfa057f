/*
 * Reads the play screen's configuration in two ways that share one step: readNames fills the
 * context silently, while checkFile fills it and also reports. Both stop before touching the
 * context when the XML does not load or its root is not <Board>, so boardRead keeps its value
 * then. Whether a walker is passed down decides if the shared step warns.
 */
#include "lint/cLintBoard.h"

#include <set>

#include "lint/cLintContext.h"
#include "lint/cLintReport.h"
#include "lint/cLintWalker.h"
#include "lint/cLintXml.h"

namespace {

const char* const kHeadUp[] = {"MenuButton", "MenuButtonRotate", "menu_add", "button_lr", "button_sound",
                               "button_music", "button_exit", "Life", "StarToLife", "Bone", "Wings", "Jostik",
                               "Jump", "Fire", "Ghost", "Change", "Fly", "Expl", "cloud", "ProgressBar"};

// The names of the children of `list`, with a warning for a child without a name or with a
// name used before (lookups find the first).
std::set<std::string> names(cLintWalker* walker, const pugi::xml_node& list, const char* what) {
    std::set<std::string> out;
    for (pugi::xml_node c : list.children()) {
        if (c.type() != pugi::node_element) continue;
        const std::string n = c.attribute("Name").value();
        if (walker && n.empty()) walker->warning(c, std::string(what) + " without a Name cannot be chosen");
        // The insert stands first in the condition so that the set is filled even without a
        // walker. A child without a name has had its own warning above and is kept out of this
        // one.
        if (!out.insert(n).second && walker && !n.empty())
            walker->warning(c, "Name", std::string("second ") + what + " named '" + n + "': the first is used");
    }
    return out;
}

void read(cLintContext& context, const cLintXml& xml, cLintWalker* walker) {
    const pugi::xml_node root = xml.root();
    context.musicNames = names(walker, root.child("MusicLib"), "music track");
    context.parallaxNames = names(walker, root.child("ParallaxLib"), "parallax set");
    // Set even when both sets came out empty, so a configuration that defines no names can be told
    // from one that has not been read.
    context.boardRead = true;
}

}  // namespace

void cLintBoard::readNames(cLintContext& context, const std::string& fullPath) {
    cLintXml xml;
    if (!cLintContext::isRegularFile(fullPath) || !xml.load(fullPath) || !xml.parsed()) return;
    if (std::string(xml.root().name()) != "Board") return;
    read(context, xml, nullptr);
}

void cLintBoard::checkFile(cLintContext& context, const std::string& fullPath) {
    cLintXml xml;
    if (!context.open(xml, fullPath, "play screen configuration")) return;
    cLintWalker walker(context, xml, context.display(fullPath));
    walker.addStandardHooks();
    const pugi::xml_node root = xml.root();
    if (std::string(root.name()) != "Board") {
        walker.error(root, std::string("root element is <") + root.name() + ">; the play screen reads <Board>");
        return;
    }
    walker.walk(root, "BoardConfig");
    read(context, xml, &walker);

    for (pugi::xml_node track : root.child("MusicLib").children())
        if (track.type() == pugi::node_element && !track.child("Sound"))
            walker.warning(track, "music track has no <Sound>: it plays nothing");
    for (const char* name : kHeadUp)
        if (!root.child(name)) walker.warning(root, std::string("no <") + name + ">: the play screen shows an empty picture");
    int eggs = 0;
    for (pugi::xml_node e : root.child("LibEggs").children())
        if (e.type() == pugi::node_element) ++eggs;
    // A missing <LibEggs> is a null node without children, so it also counts 0 eggs; the error
    // then goes to the root element, which does have a line.
    if (eggs == 0) walker.error(root.child("LibEggs") ? root.child("LibEggs") : root, "no egg in <LibEggs>: there is no player");
}
