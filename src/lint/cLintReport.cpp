/*
 * Stores content problems without duplicates, counts them by severity, and hands them out sorted
 * or as printed lines. Messages are kept in the order of discovery; sorting works on a copy made
 * at each call.
 */
#include "lint/cLintReport.h"

#include <algorithm>
#include <set>
#include <tuple>

void cLintReport::add(const std::string& file, int line, eLintSeverity severity, const std::string& text) {
    line = line < 1 ? 1 : line;
    // One lookup per message: a report of a million messages stays linear.
    if (!seen_.insert(file + '\n' + std::to_string(line) + '\n' + char('0' + severity) + text).second) return;
    sLintMessage m;
    m.file = file;
    m.line = line;
    m.severity = severity;
    m.text = text;
    m.order = messages_.size();
    messages_.push_back(m);
    if (severity == LintError)
        ++errors_;
    else
        ++warnings_;
}

std::vector<sLintMessage> cLintReport::sorted() const {
    std::vector<sLintMessage> out = messages_;
    std::sort(out.begin(), out.end(), [](const sLintMessage& a, const sLintMessage& b) {
        // std::sort is not stable, so the order of discovery has to be part of the key.
        return std::tie(a.file, a.line, a.order) < std::tie(b.file, b.line, b.order);
    });
    return out;
}

std::string cLintReport::format(const sLintMessage& m) {
    return m.file + ":" + std::to_string(m.line) + (m.severity == LintError ? ": error: " : ": warning: ") + m.text;
}

void cLintReport::print(std::FILE* out) const {
    for (const sLintMessage& m : sorted()) std::fprintf(out, "%s\n", format(m).c_str());
}
