/*
 * Checks whether attribute text can be read as the kind of value the schema asks for, and
 * describes what is wrong if not. The check method picks a reader by kind and turns its failure
 * into an error; text that is readable but partly ignored or out of range gives a warning in the
 * vector, rectangle and colour kinds. At most one problem is returned per value, the first one
 * found. The strict number lists split at single spaces, the loose ones at any white space.
 */
#include "lint/cLintValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

sLintValueProblem problem(eLintSeverity severity, const std::string& message) {
    sLintValueProblem p;
    p.found = true;
    p.severity = severity;
    p.message = message;
    return p;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Null is treated as empty, and a text of nothing but blanks also gives an empty string, which the
// number readers then refuse.
std::string trimmed(const char* text) {
    std::string s = text ? text : "";
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string number(double v) { return cLintValues::format(v); }

// What the game's colour reader makes of a component: truncated, then the low byte.
int lowByte(double v) {
    if (!std::isfinite(v)) return 0;
    // fmod keeps the sign of its argument, so a negative rest is moved up by 256: -1 becomes 255,
    // and 300 becomes 44.
    double r = std::fmod(std::trunc(v), 256.0);
    if (r < 0) r += 256.0;
    return int(r);
}

}  // namespace

std::string cLintValues::format(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

bool cLintValues::readInt(const char* text, long long& out) {
    const std::string s = trimmed(text);
    if (s.empty()) return false;
    size_t i = 0;
    if (s[0] == '-' || s[0] == '+') i = 1;
    if (i >= s.size()) return false;
    int base = 10;
    // The base is chosen by hand so that a leading zero does not mean octal: 010 reads as 10. A
    // digit must follow the 0x, and a sign may stand before it, so -0x10 reads as -16.
    if (s.size() > i + 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) base = 16;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, base);
    if (end != s.c_str() + s.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

bool cLintValues::readFloat(const char* text, double& out) {
    const std::string s = trimmed(text);
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole text must be used up, so 3px fails. strtod itself accepts words such as inf and
    // turns 1e999 into infinity, hence the test for a finite value.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool cLintValues::readBool(const char* text, bool& out) {
    std::string s = trimmed(text);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true" || s == "1" || s == "yes") {
        out = true;
        return true;
    }
    if (s == "false" || s == "0" || s == "no") {
        out = false;
        return true;
    }
    return false;
}

// Reads the first count numbers into out, which must have room for them. On failure out may be
// partly filled, and why holds the reason.
bool cLintValues::readNumbers(const char* text, int count, double* out, std::string& why) {
    const std::string s = text ? text : "";
    std::vector<std::string> tokens;
    size_t p = 0;
    while (true) {
        const size_t space = s.find(' ', p);
        // Empty tokens are kept on purpose, since two spaces in a row shift the numbers that
        // follow: "1  2" gives three tokens, the middle one empty.
        tokens.push_back(s.substr(p, space == std::string::npos ? std::string::npos : space - p));
        if (space == std::string::npos) break;
        p = space + 1;
    }
    int present = 0;
    for (const std::string& t : tokens)
        if (!t.empty()) ++present;
    for (int i = 0; i < count; ++i) {
        // Tells a missing number from a misplaced space. "1 " with count 2 has one number present,
        // so the empty second token means too few numbers; in "1  2" two are present, so the empty
        // token is reported by its position.
        if (i >= int(tokens.size()) || (tokens[i].empty() && i >= present)) {
            why = "needs " + std::to_string(count) + " numbers separated by single spaces, found " +
                  std::to_string(present);
            return false;
        }
        if (tokens[i].empty()) {
            why = "number " + std::to_string(i + 1) +
                  " is empty (a leading space or two spaces in a row) and reads as 0";
            return false;
        }
        char* end = nullptr;
        const double v = std::strtod(tokens[i].c_str(), &end);
        if (end == tokens[i].c_str() || *end != '\0') {
            why = quoted(tokens[i]) + " is not a number";
            return false;
        }
        if (!std::isfinite(v)) {
            why = quoted(tokens[i]) + " is not a finite number";
            return false;
        }
        out[i] = v;
    }
    return true;
}

sLintValueProblem cLintValues::numbers(const char* text, int count, const char* what) {
    std::vector<double> v(size_t(count), 0.0);
    std::string why;
    if (!readNumbers(text, count, v.data(), why)) return problem(LintError, quoted(text) + " is not " + what + ": " + why);
    // Tokens beyond those read are ignored by the game.
    const std::string s = text;
    int tokens = 0;
    size_t p = 0;
    // A trailing space leaves p equal to the size, where substr still gives an empty token. Empty
    // tokens are not counted, so "1 2 " does not warn about a third number.
    while (p <= s.size()) {
        const size_t space = s.find(' ', p);
        const std::string t = s.substr(p, space == std::string::npos ? std::string::npos : space - p);
        if (!t.empty()) ++tokens;
        if (space == std::string::npos) break;
        p = space + 1;
    }
    if (tokens > count)
        return problem(LintWarning, quoted(text) + " has " + std::to_string(tokens) + " numbers; " + what +
                                        " takes " + std::to_string(count) + " and the rest are ignored");
    return sLintValueProblem();
}

sLintValueProblem cLintValues::looseNumbers(const char* text, int minCount, int maxCount, bool colour) {
    std::istringstream in(text ? text : "");
    std::string token;
    std::vector<double> values;
    while (in >> token) {
        double v;
        // Tokens past maxCount are tested too, so a bad word at the end is an error and not just a
        // surplus.
        if (!readFloat(token.c_str(), v)) return problem(LintError, quoted(token) + " is not a finite number");
        values.push_back(v);
    }
    const int n = int(values.size());
    if (n < minCount)
        return problem(LintError, quoted(text) + " needs " + std::to_string(minCount) + " numbers, found " + std::to_string(n) +
                                      "; the value is ignored");
    if (n > maxCount)
        return problem(LintWarning, quoted(text) + " has " + std::to_string(n) + " numbers; only " +
                                        std::to_string(maxCount) + " are read");
    if (colour)
        for (double v : values)
            if (v < 0 || v > 255)
                return problem(LintWarning, "colour component " + number(v) + " is outside 0..255 (clamped)");
    return sLintValueProblem();
}

sLintValueProblem cLintValues::check(eLintValue kind, const char* text) {
    // The branches below build strings from text, which must not be null.
    if (!text) text = "";
    switch (kind) {
    case LintText:
        return sLintValueProblem();
    case LintInt: {
        long long v;
        if (readInt(text, v)) {
            // The value was read with 64 bits, so 3000000000 can be reported as out of range and
            // not as something that is no integer.
            if (v < -2147483648LL || v > 2147483647LL)
                return problem(LintError, quoted(text) + " is outside the 32-bit integer range");
            return sLintValueProblem();
        }
        double f;
        if (readFloat(text, f))
            return problem(LintError, quoted(text) + " is not an integer (the game reads " + number(std::trunc(f)) + ")");
        return problem(LintError, quoted(text) + " is not an integer");
    }
    case LintFloat: {
        double v;
        if (readFloat(text, v)) return sLintValueProblem();
        const std::string s = trimmed(text);
        char* end = nullptr;
        // readFloat does not say why it failed. Parsing again separates 1e999, which is used up
        // fully but is infinite, from text that is no number at all.
        const double partial = std::strtod(s.c_str(), &end);
        if (end != s.c_str() && *end == '\0' && !std::isfinite(partial))
            return problem(LintError, quoted(text) + " is not a finite number");
        return problem(LintError, quoted(text) + " is not a number");
    }
    case LintBool: {
        bool b;
        if (readBool(text, b)) return sLintValueProblem();
        const char c = trimmed(text).empty() ? '\0' : trimmed(text)[0];
        // Only the first letter decides what the message says the game reads: "yeah" gives true,
        // while "on" and an empty value give false.
        const bool readsTrue = c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
        return problem(LintError, quoted(text) + " is not a boolean (true, false, 1 or 0); the game reads it as " +
                                      (readsTrue ? "true" : "false"));
    }
    case LintVec2:
        return numbers(text, 2, "a vector \"x y\"");
    case LintRect:
        return numbers(text, 4, "a rectangle \"x y w h\"");
    case LintColor: {
        sLintValueProblem p = numbers(text, 3, "a colour \"r g b\"");
        // A surplus warning returns here as well, so the range below is tested only for exactly
        // three numbers. The second reading cannot fail, because numbers has already read the same
        // text.
        if (p.found) return p;
        double v[3];
        std::string why;
        readNumbers(text, 3, v, why);
        for (double c : v)
            if (c <= -1 || c >= 256)
                return problem(LintWarning, "colour component " + number(c) + " is outside 0..255 (the game reads " +
                                                std::to_string(lowByte(c)) + ")");
        return sLintValueProblem();
    }
    case LintLooseVec2:
        return looseNumbers(text, 2, 2, false);
    case LintLooseColor:
        return looseNumbers(text, 3, 4, true);
    }
    return sLintValueProblem();
}
