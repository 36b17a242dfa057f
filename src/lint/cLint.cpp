/*
 * Decides which checker each content file goes to. checkContent starts from the board and the
 * profile, follows the level records to their line and library files, then takes the menus and the
 * language table. checkFile takes a single file and finds its kind from the extension, or for XML
 * from the root element, the file name and telltale children. Both share one context, whose record
 * of visited files keeps a file from being checked twice, and one report.
 */
#include "lint/cLint.h"

#include <filesystem>
#include <set>

#include "lint/cLintAssets.h"
#include "lint/cLintBoard.h"
#include "lint/cLintLang.h"
#include "lint/cLintMenu.h"
#include "lint/cLintParticles.h"
#include "lint/cLintProfile.h"
#include "lint/cLintWalker.h"
#include "lint/cLintXml.h"

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: with a shorter s the subtraction would wrap round and compare
    // would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// levels_ is built from context_, so context_ must stay declared before it in the class; members
// are initialised in the order of declaration.
cLint::cLint(const std::string& contentRoot, cLintReport& report) : context_(contentRoot, report), levels_(context_) {}

void cLint::checkContent() {
    std::error_code ec;
    if (!fs::is_directory(context_.hd(), ec)) {
        context_.report().error(context_.root().string(), 1, "content root has no folder hd/");
        return;
    }
    cLintBoard::checkFile(context_, context_.resolve("xml/board.xml"));
    const std::string profile = context_.resolve("xml/datag.xml");
    // The result is not needed here. The call marks the profile as visited, so a later checkFile
    // on it returns at once.
    context_.firstVisit(profile);
    std::set<std::string> named;
    for (const sLintLevelFiles& level : cLintProfile::checkFile(context_, profile)) {
        const sLintLibrary& lib = levels_.library(level.library);
        // When several records name the same line file, it is checked once, against the library of
        // the first of them.
        if (context_.firstVisit(level.line)) levels_.line(level.line, &lib);
        named.insert(fs::path(level.line).lexically_normal().string());
        named.insert(fs::path(level.library).lexically_normal().string());
    }
    // A level file that no record names is never played: most likely a typo in a record.
    ec.clear();
    for (fs::directory_iterator it(context_.hd() / "levels", ec), end; !ec && it != end; it.increment(ec)) {
        // Both sides of the comparison are normalised; otherwise the same file written as
        // "levels/./a.xml" and "levels/a.xml" would look unnamed.
        const fs::path p = it->path().lexically_normal();
        if (p.extension() == ".xml" && !named.count(p.string()))
            context_.report().warning(context_.display(p.string()), 1,
                                      "level file not named by any level record of xml/datag.xml");
    }
    for (const char* menu : cLintMenu::kFiles)
        cLintMenu::checkFile(context_, context_.resolve(menu), cLintMenu::kindOfFile(menu));
    const std::string table = context_.resolve(cLintLang::kFile);
    context_.firstVisit(table);
    cLintLang::checkFile(context_, table);
}

void cLint::checkFile(const std::string& path) {
    context_.nameAsGiven(path);
    if (!context_.firstVisit(path)) return;
    const eLintFile asset = cLintAssets::kindOfFile(path);
    if (asset != LintNoFile) {
        context_.assets().checkFile(asset, path);
        return;
    }
    checkXmlFile(path);
}

void cLint::checkXmlFile(const std::string& path) {
    cLintXml xml;
    if (!context_.open(xml, path, "file")) return;
    const pugi::xml_node root = xml.root();
    const std::string rootName = root.name();
    const std::string base = fs::path(path).filename().string();
    if (rootName == "Particles") {
        cLintParticles::checkFile(context_, path);
        return;
    }
    if (rootName == "main") {
        // Several kinds of file share the root "main", and the first match wins. A file with a
        // menu's name that also holds a Text child is therefore checked as a menu, not as a
        // language table.
        if (base == "datag.xml" || root.child("Progress")) {
            cLintProfile::checkFile(context_, path);
            return;
        }
        const std::string menu = cLintMenu::kindOfFile(base);
        if (!menu.empty()) {
            cLintMenu::checkFile(context_, path, menu);
            return;
        }
        if (base == "lang.xml" || root.child("Text")) {
            cLintLang::checkFile(context_, path);
            return;
        }
        if (root.child("Clip")) {
            cLintWalker walker(context_, xml, context_.display(path));
            walker.addStandardHooks();
            walker.walk(root, "ClipFile");
            return;
        }
    }
    if (rootName == "Board") {
        if (base == "board.xml" || root.child("MusicLib") || root.child("LibEggs") || root.child("ParallaxLib")) {
            cLintBoard::checkFile(context_, path);
            return;
        }
        if (endsWith(base, "_line.xml") || root.child("Line") || root.child("BackGround")) {
            checkLineFile(path);
            return;
        }
        if (endsWith(base, "_lib.xml") || root.child("Lib") || root.child("Setting") || root.child("SoundLib")) {
            // Called for the checking it does; the library it returns is not used here.
            levels_.library(path);
            return;
        }
    }
    cLintWalker walker(context_, xml, context_.display(path));
    walker.error(root, "not a content file the game reads (root element <" + rootName + ">)");
}

void cLint::checkLineFile(const std::string& path) {
    // The library comes from the level record that names this line file, else from the
    // file next to it with the same level name.
    cLintBoard::readNames(context_, context_.resolve("xml/board.xml"));
    // The line file's content path, as a level record names it.
    std::string shown;
    std::error_code ec;
    // For hd/levels/a_line.xml this gives "levels/a_line.xml". A file outside hd/ gives a path
    // that starts with "..", and shown then stays empty. The test for an empty path must come
    // first, because begin() of an empty path cannot be read.
    const fs::path relative = fs::absolute(path, ec).lexically_normal().lexically_relative(
        fs::absolute(context_.hd(), ec).lexically_normal());
    if (!relative.empty() && relative.begin()->string() != "..") shown = relative.string();
    std::string library;
    const std::string fromTemplate = cLintProfile::libraryOfLine(context_.resolve("xml/datag.xml"), shown);
    if (!fromTemplate.empty() && context_.exists(fromTemplate)) library = context_.resolve(fromTemplate);
    if (library.empty() && endsWith(path, "_line.xml")) {
        // Nine is the length of "_line.xml", so "a_line.xml" becomes "a_lib.xml".
        const std::string sibling = path.substr(0, path.size() - 9) + "_lib.xml";
        if (cLintContext::isRegularFile(sibling)) library = sibling;
    }
    if (library.empty()) {
        context_.report().warning(context_.display(path), 1,
                                  "no library found for this line file: template names are not checked");
        levels_.line(path, nullptr);
        return;
    }
    // Only paths are handed over here, not the report. lib is a local variable, so the pointer
    // passed on is good only until this method returns.
    const sLintLibrary lib = cLintLevel::libraryNames(context_.root().string(), library);
    levels_.line(path, &lib);
}
