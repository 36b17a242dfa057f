#pragma once
// Checks the files that content files name: textures (PNG files that decode), sounds (WAV
// files of 16-bit PCM), fonts (TrueType files that open, bitmap-font .fnt files whose pages
// exist) and particle descriptions. Each file is examined once; a problem is reported at
// every line that names the file.
#include <map>
#include <string>

#include "lint/cLintSchema.h"

class cLintContext;

class cLintAssets {
public:
    explicit cLintAssets(cLintContext& context);

    // The file named by an attribute's value at `file`:`line`.
    void reference(eLintFile kind, const std::string& value, const std::string& file, int line);
    // A file given by its full path (checked on its own).
    void checkFile(eLintFile kind, const std::string& fullPath);

    // The kind of an asset file by its extension; LintNoFile for other files.
    static eLintFile kindOfFile(const std::string& path);
    static const char* kindName(eLintFile kind);

private:
    // Empty when the file is fine, else what is wrong with it.
    std::string problemOf(eLintFile kind, const std::string& fullPath);
    std::string textureProblem(const std::string& fullPath);
    static std::string soundProblem(const std::string& fullPath);
    static std::string ttfProblem(const std::string& fullPath);
    std::string fntProblem(const std::string& fullPath);

    cLintContext& context_;
    std::map<std::string, std::string> problems_;
};
