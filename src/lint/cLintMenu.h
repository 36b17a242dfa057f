#pragma once
// Checks the menu files: the screen's own picture and the named widgets each screen reads.
#include <string>

class cLintContext;

class cLintMenu {
public:
    // The menu kind (a cLintSchema kind) of a menu file name such as "menuseason.xml", or empty.
    static std::string kindOfFile(const std::string& fileName);
    static void checkFile(cLintContext& context, const std::string& fullPath, const std::string& kind);
    // The menu files the game root loads, as content paths.
    static const char* const kFiles[6];
};
