/*
 * Checks a menu file against the schema of its kind and against the widgets its screen uses. One
 * table ties file name, kind and widget names together: kindOfFile() goes from the name to the
 * kind, and checkFile() takes that kind and picks the widget list by it. The level-complete menu
 * gets one more check, on the steps of its clip.
 */
#include "lint/cLintMenu.h"

#include <filesystem>
#include <map>
#include <vector>

#include "lint/cLintContext.h"
#include "lint/cLintWalker.h"
#include "lint/cLintXml.h"

namespace {

// One menu screen: the bare file name, the schema kind it is walked with, and its widgets.
struct sMenuFile {
    const char* file;
    const char* kind;
    std::vector<const char*> widgets;  // what the screen uses; a missing one leaves a hole
};

// Built at the first call and shared afterwards.
const std::vector<sMenuFile>& menuFiles() {
    static const std::vector<sMenuFile> files = {
        {"menuseason.xml", "MenuSeason", {"Easy", "Setting", "More", "Hard", "RateUs", "Later", "Rate", "Home", "GameName"}},
        {"menulevel.xml", "MenuLevel", {"LevelIcon", "LevelIconHard"}},
        {"levelcomplete.xml", "MenuLevelComplete",
         {"bNextLevel", "Win", "StayWithUs", "share", "Animate_clip", "Home", "LevelNum", "LevelTime", "LevelCount",
          "LevelDead"}},
        {"lifeended.xml", "MenuLifeEnded", {"bGotoMenu", "bWatchAds", "bRestartLevel", "tTime"}},
        {"settingmenu.xml", "MenuSetting", {"Music", "Sound", "Vibration", "LeftRight", "Home", "Caption"}},
        {"adsmenu.xml", "MenuAds", {"Home", "Circle", "Play"}},
    };
    return files;
}

}  // namespace

// The same six files as in menuFiles(), here with their folder. A menu added to one list has to be
// added to the other, and the array size in the header changed.
const char* const cLintMenu::kFiles[6] = {"xml/menuseason.xml", "xml/menulevel.xml", "xml/levelcomplete.xml",
                                          "xml/lifeended.xml", "xml/settingmenu.xml", "xml/adsmenu.xml"};

std::string cLintMenu::kindOfFile(const std::string& fileName) {
    // The folder is dropped and the rest must match exactly: "hd/xml/menulevel.xml" gives
    // "MenuLevel", "MenuLevel.xml" gives an empty string.
    const std::string base = std::filesystem::path(fileName).filename().string();
    for (const sMenuFile& m : menuFiles())
        if (base == m.file) return m.kind;
    return "";
}

void cLintMenu::checkFile(cLintContext& context, const std::string& fullPath, const std::string& kind) {
    cLintXml xml;
    if (!context.open(xml, fullPath, "menu file", "the game loads it at start-up")) return;
    cLintWalker walker(context, xml, context.display(fullPath));
    walker.addStandardHooks();
    const pugi::xml_node root = xml.root();
    if (std::string(root.name()) != "main") {
        walker.error(root, std::string("root element is <") + root.name() + ">; a menu file has the root <main>");
        return;
    }
    walker.walk(root, kind);
    for (const sMenuFile& m : menuFiles()) {
        if (kind != m.kind) continue;
        // Widgets are looked for directly under the root, not deeper. A kind that is not in the
        // table has no widget warnings.
        for (const char* w : m.widgets)
            if (!root.child(w)) walker.warning(root, std::string("no <") + w + ">: the screen lacks this widget");
    }
    if (kind == "MenuLevelComplete") {
        // The won-level sequence jumps to this step of the clip.
        const pugi::xml_node steps = root.child("Animate_clip").child("Steps");
        bool found = false;
        for (pugi::xml_node s : steps.children())
            if (std::string(s.attribute("Name").value()) == "skull_show") found = true;
        // A missing clip was already reported as a missing widget above, so the step is asked for
        // just when the clip is there.
        if (root.child("Animate_clip") && !found)
            walker.warning(root.child("Animate_clip"), "the clip has no step \"skull_show\", where the won-level sequence starts");
    }
}
