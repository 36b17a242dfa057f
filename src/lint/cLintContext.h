#pragma once
// What the checkers of one lint run share: the content root, the report, the files already
// checked, the asset checker and the names the play screen's configuration defines.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "lint/cLintReport.h"

class cLintAssets;
class cLintXml;

class cLintContext {
public:
    cLintContext(const std::string& contentRoot, cLintReport& report);
    ~cLintContext();

    cLintReport& report() { return report_; }
    cLintAssets& assets() { return *assets_; }
    const std::filesystem::path& root() const { return root_; }
    // The search folder "hd" of the content root.
    std::filesystem::path hd() const { return root_ / "hd"; }

    // Full path of a content path such as "textures/egg.png".
    std::string resolve(const std::string& contentPath) const;
    bool exists(const std::string& contentPath) const;
    static bool isRegularFile(const std::string& fullPath);
    // The name printed for a file: relative to the content root when it lies inside it,
    // otherwise as given.
    std::string display(const std::string& fullPath) const;
    // Loads a content XML file; reports (and returns false) when it is missing or does not
    // parse. `what` names the file's role in the message about a missing file, `why` (when
    // given) says why it matters.
    bool open(cLintXml& xml, const std::string& fullPath, const std::string& what, const std::string& why = "");
    // Files named on the command line are printed as the designer wrote them.
    void nameAsGiven(const std::string& path);
    // True the first time a file is named; checkers use it to check every file once.
    bool firstVisit(const std::string& fullPath);

    // Names from the play screen's configuration, once it has been read.
    bool boardRead = false;
    std::set<std::string> musicNames;
    std::set<std::string> parallaxNames;

private:
    std::filesystem::path root_;
    cLintReport& report_;
    std::unique_ptr<cLintAssets> assets_;
    std::set<std::string> visited_;
    std::map<std::string, std::string> given_;
};
