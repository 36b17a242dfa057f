#pragma once
// Checks the two files of a level: the library (sounds, entity templates, background
// pictures, cube template) and the line (placed objects and background tiles): type numbers
// without a class, objects naming no template, move types, tiles naming no picture, music
// and parallax names the play screen does not have.
#include <map>

#include "lint/cLintBoss.h"
#include <set>
#include <string>

class cLintContext;

struct sLintLibrary {
    bool read = false;
    std::string shown;  // the library's name in messages
    std::set<std::string> templates;
    std::set<std::string> backgrounds;
    std::set<std::string> sounds;
    std::map<std::string, sLintTemplateFacts> facts;  // the first template of each name
};

class cLintLevel {
public:
    explicit cLintLevel(cLintContext& context) : context_(context) {}

    // Checks a library file once and returns its names (read false when it could not be read).
    const sLintLibrary& library(const std::string& fullPath);
    // Reads the names of a library without reporting anything.
    static sLintLibrary libraryNames(const std::string& contentRoot, const std::string& fullPath);
    // Checks a line file against its library (null: template names are not checked).
    void line(const std::string& fullPath, const sLintLibrary* library);

    // True for the type numbers that create an object or record a position.
    static bool isKnownType(long long type);

private:
    void readLibrary(const std::string& fullPath, sLintLibrary& out, bool reporting);

    cLintContext& context_;
    std::map<std::string, sLintLibrary> libraries_;
};
