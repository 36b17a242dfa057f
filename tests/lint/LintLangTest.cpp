// egg lint over the string table: every id once, a record for each language, a font with
// every glyph of the words, words that fit their box, and ids the content and code use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/EggRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(EGG_SOURCE_DIR) / "tests/lint/corpus";

// All eight languages with plain Latin words (the Latin face has them all).
std::string allLanguages(const std::string& word) {
    // The word goes into the attribute as it is, without escaping, so it must hold no double
    // quote, ampersand or less-than sign. An empty word still gives a record for each language,
    // with an empty Text.
    std::string out;
    for (const char* code : {"en", "it", "es", "de", "fr", "ru", "ja", "zh"})
        out += std::string("<") + code + " Text=\"" + word + "\"/>";
    return out;
}

std::string table(const std::string& body) {
    std::string codeIds;
    for (int id : {11, 12, 13, 14, 15, 16, 30})  // the ids the code writes
        codeIds += "<Text Id=\"" + std::to_string(id) + "\" Ttf=\"fonts/sans.ttf\" Size=\"20\">" + allLanguages("w") + "</Text>\n";
    return "<main>\n" + codeIds + body + "</main>\n";
}

class LintLang : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(kCorpus / "base", root.path(), fs::copy_options::recursive);
        // The base tree has to be copied first, because copy_file does not create the hd/fonts
        // directory. Tables name this copy as fonts/sans.ttf.
        fs::copy_file(fs::path(EGG_SOURCE_DIR) / "content/hd/fonts/DejaVuSans.ttf", root.path() / "hd/fonts/sans.ttf");
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // lint() starts the checker.
    void writeTable(const std::string& xml) { std::ofstream(root.path() / "hd/xml/lang.xml") << xml; }
    // Gives the menu's first element a text id (the checker reads every "Id_localize").
    void useIdInMenu(int id) {
        const fs::path menu = root.path() / "hd/xml/menuseason.xml";
        std::ifstream in(menu);
        std::stringstream all;
        all << in.rdbuf();
        std::string text = all.str();
        const size_t at = text.find("<main>") + 6;
        text.insert(at, "\n<Caption Id_localize=\"" + std::to_string(id) + "\"/>");
        // Opening for writing empties the file, which is harmless only because its whole text was
        // read before.
        std::ofstream(menu) << text;
    }
    EggResult lint() { return runEgg("lint --content " + shellQuote(root.str())); }
    TempDir root{"egg_lintlang"};
};

bool hasLine(const std::string& output, const std::string& start, const std::string& words) {
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(start, 0) == 0 && line.find(words) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(LintLang, ACompleteTableIsClean) {
    writeTable(table("<Text Id=\"1\" Ttf=\"fonts/sans.ttf\" Size=\"20\" Box=\"200 40\">" + allLanguages("Play") + "</Text>\n"));
    // Without a use in the menu, id 1 would be warned about as used by no text, and the search for
    // lang.xml below would find that warning.
    useIdInMenu(1);
    const EggResult r = lint();
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("lang.xml"), std::string::npos) << r.output;
}

TEST_F(LintLang, EveryFaultOfTheTableIsAnErrorAtItsLine) {
    // Line numbers: the seven code ids take lines 2..8.
    const std::string body =
        "<Text Id=\"1\" Ttf=\"fonts/sans.ttf\" Size=\"20\"><en Text=\"a\"/><it Text=\"a\"/><es Text=\"a\"/><de Text=\"a\"/>"
        "<fr Text=\"a\"/><ru Text=\"a\"/><zh Text=\"a\"/></Text>\n"                                     // 9: no ja
        "<Text Id=\"2\" Ttf=\"fonts/sans.ttf\" Size=\"20\">" + allLanguages("b") + "<xx Text=\"b\"/></Text>\n"  // 10
        "<Text Id=\"3\" Ttf=\"fonts/sans.ttf\" Size=\"20\">" + allLanguages("c").replace(
            allLanguages("c").find("<ja Text=\"c\"/>"), 14, "<ja Text=\"かんたん\"/>") + "</Text>\n"  // 11: glyphs
        "<Text Id=\"4\" Ttf=\"fonts/sans.ttf\" Size=\"40\" Box=\"60 60\">" + allLanguages("MUCH TOO LONG") + "</Text>\n"  // 12
        "<Text Id=\"2\" Ttf=\"fonts/sans.ttf\">" + allLanguages("dup") + "</Text>\n"                      // 13: twice
        "<Text Ttf=\"fonts/sans.ttf\">" + allLanguages("x") + "</Text>\n"                                  // 14: no id
        "<Text Id=\"5\">" + allLanguages("y") + "</Text>\n"                                               // 15: no font
        "<Text Id=\"6\" Ttf=\"fonts/nosuch.ttf\">" + allLanguages("z") + "</Text>\n"                      // 16
        "<Text Id=\"7\" Ttf=\"fonts/sans.ttf\">" + allLanguages("") + "</Text>\n";                         // 17: empty
    writeTable(table(body));
    useIdInMenu(77);
    const EggResult r = lint();
    EXPECT_EQ(r.status, 1);
    struct Case {
        const char* where;
        const char* words;
    };
    const Case cases[] = {
        {"hd/xml/lang.xml:9: error: ", "text id 1: no record for language 'ja'"},
        {"hd/xml/lang.xml:10: error: ", "unknown language <xx>"},
        {"hd/xml/lang.xml:11: error: ", "has no glyph for U+304B U+3093 U+305F U+3093"},
        {"hd/xml/lang.xml:12: error: ", "more than its box of 60 x 60"},
        {"hd/xml/lang.xml:13: error: ", "text id 2 is defined twice"},
        {"hd/xml/lang.xml:14: error: ", "without a text id"},
        {"hd/xml/lang.xml:15: error: ", "no font"},
        {"hd/xml/lang.xml:16: error: ", "font 'fonts/nosuch.ttf' not found"},
        {"hd/xml/lang.xml:17: error: ", "the record has no Text"},
        {"hd/xml/menuseason.xml:3: error: ", "unknown text id 77"},
        {"hd/xml/lang.xml:9: warning: ", "text id 1 is used by no text"},
    };
    // The cases are messages that must appear; further output does not fail the test. In the glyph
    // case, the four code points are the four characters of the Japanese word put into id 3, with
    // the repeated one listed twice.
    for (const Case& c : cases) EXPECT_TRUE(hasLine(r.output, c.where, c.words)) << c.where << c.words << "\n" << r.output;
}

TEST_F(LintLang, IdsTheCodeWritesMustBeInTheTable) {
    writeTable("<main><Text Id=\"1\" Ttf=\"fonts/sans.ttf\">" + allLanguages("a") + "</Text></main>");
    useIdInMenu(1);
    const EggResult r = lint();
    EXPECT_EQ(r.status, 1);
    for (int id : {11, 12, 13, 14, 15, 16, 30})
        EXPECT_TRUE(hasLine(r.output, "hd/xml/lang.xml:1: error: ", "text id " + std::to_string(id) + ", which the code writes"))
            << id << "\n" << r.output;
}

TEST_F(LintLang, WithoutATableTextsWithIdsAreErrors) {
    // No table is written here, so the test relies on the base corpus having no lang.xml of its
    // own.
    useIdInMenu(5);
    const EggResult r = lint();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(hasLine(r.output, "hd/xml/menuseason.xml:3: error: ", "no string table xml/lang.xml")) << r.output;
}
