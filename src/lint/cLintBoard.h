#pragma once
// Checks the play screen's configuration "xml/board.xml": its known elements, the music and
// parallax libraries (whose names the level files use), the head-up pictures, the egg.
#include <string>

class cLintContext;

class cLintBoard {
public:
    static void checkFile(cLintContext& context, const std::string& fullPath);
    // Only reads the music and parallax names into the context (nothing is reported).
    static void readNames(cLintContext& context, const std::string& fullPath);
};
