#pragma once
// The element and attribute names the game's readers know, per kind of element, with the
// value syntax of every attribute and the kind of file it names. Built from what the loaders
// read; used to report unknown names (with the closest known name) and unreadable values.
#include <map>
#include <string>
#include <vector>

#include "lint/cLintValues.h"

enum eLintFile {
    LintNoFile,
    LintTextureFile,
    LintSoundFile,
    LintTtfFile,
    LintFntFile,
    LintParticleFile,
};

struct sLintAttribute {
    std::string name;
    eLintValue value;
    eLintFile file = LintNoFile;
};

struct sLintChild {
    const char* name;  // null: any name (the children of a list are not checked by name)
    const char* kind;
};

struct sLintElement {
    std::vector<sLintAttribute> attributes;
    std::vector<sLintChild> children;
    bool anyAttributes = false;  // an element whose attributes no reader looks at by name
};

class cLintSchema {
public:
    static const cLintSchema& get();
    // The element kind called `kind`, or null.
    const sLintElement* find(const std::string& kind) const;

    // The known name closest to `name` (case differences, a few letters), or empty.
    static std::string suggest(const std::string& name, const std::vector<std::string>& known);
    static int distance(const std::string& a, const std::string& b);

private:
    cLintSchema();
    std::map<std::string, sLintElement> kinds_;
};
