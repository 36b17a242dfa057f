/*
 * Parses the arguments of the lint command, picks a content root and hands the checking to cLint,
 * which is given a cLintReport to fill. With no files named it checks the whole root, otherwise
 * each file in turn. The report is printed with its totals, and its error count alone decides
 * between exit status 0 and 1.
 */
#include "cli/LintCommand.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lint/cLint.h"
#include "lint/cLintReport.h"

#ifndef EGG_DEFAULT_CONTENT
#define EGG_DEFAULT_CONTENT "content"
#endif

namespace {

const char* kLintUsage =
    "usage: egg lint [--content DIR] [FILE...]\n"
    "\n"
    "Checks content files and prints every problem as\n"
    "  path:line: error: message    or    path:line: warning: message\n"
    "Without FILE it checks the whole content root: the profile template xml/datag.xml, the\n"
    "play screen xml/board.xml, every level library and line file the template names, the menu\n"
    "files, and every texture, sound, font and particle file they name. With FILE arguments it\n"
    "checks those files (XML content files, .png, .wav, .ttf, .fnt); the files they name are\n"
    "looked up in the content root.\n"
    "\n"
    "options:\n"
    "  --content DIR   content root (holds hd/); default $EGG_CONTENT, else the shipped content\n"
    "\n"
    "exit status: 0 no error (warnings allowed), 1 errors found, 2 bad usage\n";

// The content root a file belongs to: the folder that holds the "hd" folder on its path.
std::string rootOfFile(const std::string& file) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(file, ec).lexically_normal();
    // Climbs from the file's folder, so the innermost hd wins: /a/content/hd/xml/x.xml gives
    // /a/content. The root folder is its own parent, so the loop has to stop there.
    for (std::filesystem::path dir = p.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (dir.filename() == "hd") return dir.parent_path().string();
    return "";
}

}  // namespace

int lintCommand(int argc, char** argv, int first) {
    std::string content;
    std::vector<std::string> files;
    bool onlyFiles = false;
    for (int i = first; i < argc; ++i) {
        const std::string a = argv[i];
        if (!onlyFiles && (a == "--help" || a == "-h")) {
            std::fputs(kLintUsage, stdout);
            return 0;
        }
        // After -- every argument is a file name, even one that starts with a dash.
        if (!onlyFiles && a == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && a == "--content") {
            if (i + 1 >= argc || !*argv[i + 1]) {
                std::fprintf(stderr, "egg lint: --content needs a folder (see egg lint --help)\n");
                return 2;
            }
            content = argv[++i];
        } else if (!onlyFiles && a.rfind("--content=", 0) == 0) {
            // 10 is the length of "--content=".
            content = a.substr(10);
        } else if (!onlyFiles && a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "egg lint: unknown option '%s' (see egg lint --help)\n", a.c_str());
            return 2;
        } else {
            files.push_back(a);
        }
    }
    // The option wins, then the hd folder above the first file, then EGG_CONTENT, then the
    // built-in default. One root serves all the files, even if later ones lie elsewhere.
    if (content.empty() && !files.empty()) content = rootOfFile(files.front());
    if (content.empty()) {
        const char* env = std::getenv("EGG_CONTENT");
        // A variable that is set but empty counts as not set.
        content = env && *env ? env : EGG_DEFAULT_CONTENT;
    }

    cLintReport report;
    cLint lint(content, report);
    if (files.empty())
        lint.checkContent();
    else
        for (const std::string& f : files) lint.checkFile(f);
    report.print(stdout);
    std::printf("egg lint: %d error%s, %d warning%s\n", report.errorCount(), report.errorCount() == 1 ? "" : "s",
                report.warningCount(), report.warningCount() == 1 ? "" : "s");
    return report.errorCount() ? 1 : 0;
}
