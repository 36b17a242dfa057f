#pragma once
// Collects the problems found in content files and prints them sorted by file and line as
// "path:line: error: message" or "path:line: warning: message".
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

enum eLintSeverity { LintError, LintWarning };

struct sLintMessage {
    std::string file;
    int line = 0;
    eLintSeverity severity = LintError;
    std::string text;
    size_t order = 0;  // keeps messages of the same line in the order they were found
};

class cLintReport {
public:
    void add(const std::string& file, int line, eLintSeverity severity, const std::string& text);
    void error(const std::string& file, int line, const std::string& text) { add(file, line, LintError, text); }
    void warning(const std::string& file, int line, const std::string& text) { add(file, line, LintWarning, text); }

    int errorCount() const { return errors_; }
    int warningCount() const { return warnings_; }
    // By file name, then line, then the order of discovery; a message repeated for the same
    // line appears once.
    std::vector<sLintMessage> sorted() const;
    static std::string format(const sLintMessage& message);
    void print(std::FILE* out) const;

private:
    std::vector<sLintMessage> messages_;
    std::unordered_set<std::string> seen_;  // file, line, severity and text of each message
    int errors_ = 0;
    int warnings_ = 0;
};
