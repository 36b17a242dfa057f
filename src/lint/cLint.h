#pragma once
// A lint run: the whole content root (profile template, play screen, every level, the menus
// and every file they name) or single files, with every problem in the report.
#include <string>

#include "lint/cLintContext.h"
#include "lint/cLintLevel.h"
#include "lint/cLintReport.h"

class cLint {
public:
    cLint(const std::string& contentRoot, cLintReport& report);

    // Everything the game reads from the content root.
    void checkContent();
    // One file given by the designer; its kind comes from its name and root element.
    void checkFile(const std::string& path);

private:
    void checkXmlFile(const std::string& path);
    void checkLineFile(const std::string& path);

    cLintContext context_;
    cLintLevel levels_;
};
