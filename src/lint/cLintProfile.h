#pragma once
// Checks the profile template "xml/datag.xml": the player's counters and settings, the world
// records ("world_1", "world_2", ... up to the first gap) and their level records, whose
// "levelpath" and "libpath" files must exist.
#include <string>
#include <vector>

class cLintContext;

struct sLintLevelFiles {
    std::string line;     // full paths
    std::string library;
};

class cLintProfile {
public:
    // Returns the files of every level record whose two files exist.
    static std::vector<sLintLevelFiles> checkFile(cLintContext& context, const std::string& fullPath);
    // The "libpath" of the level record whose "levelpath" is `linePath` (content path), or empty.
    static std::string libraryOfLine(const std::string& templatePath, const std::string& linePath);
};
