/*
 * Turns content paths into full paths and full paths into the names shown in reports, and
 * remembers which files one run has seen. The sets and maps of files are keyed by normal(), so two
 * spellings of one path meet in the same entry.
 */
#include "lint/cLintContext.h"

#include <system_error>

#include "lint/cLintAssets.h"
#include "lint/cLintXml.h"

namespace fs = std::filesystem;

namespace {

std::string normal(const fs::path& p) {
    // The work is on the text of the path: "a/../b.xml" and "b.xml" give the same result, but
    // symbolic links are not resolved.
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) abs = p;
    return abs.lexically_normal().string();
}

}  // namespace

// The asset checker gets this context before visited_ and given_ are constructed, so its
// constructor must not use them.
cLintContext::cLintContext(const std::string& contentRoot, cLintReport& report)
    : root_(contentRoot), report_(report), assets_(new cLintAssets(*this)) {}

cLintContext::~cLintContext() = default;

std::string cLintContext::resolve(const std::string& contentPath) const {
    // As the game's file lookup: a full path as it stands, else the search folder "hd",
    // else the content root itself.
    if (!contentPath.empty() && contentPath[0] == '/') return contentPath;
    const std::string inHd = (hd() / contentPath).string();
    if (isRegularFile(inHd)) return inHd;
    const std::string inRoot = (root_ / contentPath).string();
    if (isRegularFile(inRoot)) return inRoot;
    // Found in neither place, so the result does not prove that the file exists.
    return inHd;
}

bool cLintContext::isRegularFile(const std::string& fullPath) {
    std::error_code ec;
    return fs::is_regular_file(fullPath, ec);
}

bool cLintContext::exists(const std::string& contentPath) const {
    return !contentPath.empty() && isRegularFile(resolve(contentPath));
}

void cLintContext::nameAsGiven(const std::string& path) { given_[normal(path)] = path; }

std::string cLintContext::display(const std::string& fullPath) const {
    const std::string file = normal(fullPath);
    auto given = given_.find(file);
    if (given != given_.end()) return given->second;
    std::string base = normal(root_);
    // The closing slash keeps neighbours out: with the root "/data/content", the file
    // "/data/content2/a.xml" must not match.
    if (!base.empty() && base.back() != '/') base += '/';
    if (file.compare(0, base.size(), base) == 0) return file.substr(base.size());
    return fullPath;
}

bool cLintContext::firstVisit(const std::string& fullPath) { return visited_.insert(normal(fullPath)).second; }

bool cLintContext::open(cLintXml& xml, const std::string& fullPath, const std::string& what, const std::string& why) {
    const std::string shown = display(fullPath);
    if (!isRegularFile(fullPath) || !xml.load(fullPath)) {
        report_.error(shown, 1, what + " not found" + (why.empty() ? "" : "; " + why));
        return false;
    }
    if (!xml.parsed()) {
        report_.error(shown, xml.parseErrorLine(), "XML does not parse: " + xml.parseError());
        return false;
    }
    return true;
}
