#pragma once
// Value syntaxes of the content files, checked the way the readers read them: integers,
// floats, booleans, texts, vectors "x y", rectangles "x y w h" and colours "r g b" (tokens
// separated by single spaces), and the whitespace-separated numbers of particle files.
#include <string>

#include "lint/cLintReport.h"

enum eLintValue {
    LintText,
    LintInt,
    LintFloat,
    LintBool,
    LintVec2,
    LintRect,
    LintColor,          // "r g b", 0..255
    LintLooseVec2,      // particle files: two numbers, any whitespace
    LintLooseColor,     // particle files: "r g b" or "r g b a", 0..255
};

struct sLintValueProblem {
    bool found = false;
    eLintSeverity severity = LintError;
    std::string message;  // names the value and what the game makes of it
};

class cLintValues {
public:
    static sLintValueProblem check(eLintValue kind, const char* text);
    // A number as a message shows it (3, 0.5, -1e+30).
    static std::string format(double value);

    // Whole-text readers; false when the text is not such a value. Surrounding blanks are
    // accepted (the game's readers skip them).
    static bool readInt(const char* text, long long& out);
    static bool readFloat(const char* text, double& out);
    static bool readBool(const char* text, bool& out);
    // Reads `count` numbers from a single-space separated text as the game does; false with
    // `problem` set when one of them is missing, empty or not a finite number.
    static bool readNumbers(const char* text, int count, double* out, std::string& problem);

private:
    static sLintValueProblem numbers(const char* text, int count, const char* what);
    static sLintValueProblem looseNumbers(const char* text, int minCount, int maxCount, bool colour);
};
