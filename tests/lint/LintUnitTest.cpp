/*
 * Calls the checker's classes directly on small inputs written in the tests. Values, name
 * suggestions and polygons go through static functions, so those tests are tables of cases run in
 * a loop. The schema is one shared object, walked from its top formats down through the child
 * kinds. The XML reader and the report keep state: a document is loaded before its parse result
 * and lines are asked for, and messages are added before they are sorted and counted.
 */
#include <chrono>
// The checker's parts: value syntaxes, name suggestions, polygons, line numbers, the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lint/cLintEntity.h"
#include "lint/cLintReport.h"
#include "lint/cLintSchema.h"
#include "lint/cLintValues.h"
#include "lint/cLintXml.h"

TEST(LintValues, SyntaxTable) {
    struct sCase {
        eLintValue kind;
        const char* text;
        // When this is false, the row's severity and words are fillers that the loop does not look
        // at.
        bool found;
        // In these rows, a value that lacks numbers or cannot be read is an error, while surplus
        // numbers or a colour part out of range give a warning.
        eLintSeverity severity;
        // Some messages quote what the game makes of the text. A colour part is expected to wrap
        // at 256: 300 gives 300 - 256 = 44, and -1 gives 255. The loose colour kind expects
        // clamping instead. Spacing differs too: two spaces make an empty number for LintVec2 but
        // are accepted by LintLooseVec2.
        const char* words;  // part of the message
    } cases[] = {
        {LintInt, "12", false, LintError, ""},
        {LintInt, "-7", false, LintError, ""},
        {LintInt, " 3 ", false, LintError, ""},
        {LintInt, "0x10", false, LintError, ""},
        {LintInt, "abc", true, LintError, "not an integer"},
        {LintInt, "", true, LintError, "not an integer"},
        {LintInt, "1.5", true, LintError, "the game reads 1"},
        {LintInt, "3000000000", true, LintError, "32-bit"},
        {LintFloat, "0.25", false, LintError, ""},
        {LintFloat, "-1e3", false, LintError, ""},
        {LintFloat, "nan", true, LintError, "not a finite number"},
        {LintFloat, "inf", true, LintError, "not a finite number"},
        {LintFloat, "1e999", true, LintError, "not a finite number"},
        {LintFloat, "1,5", true, LintError, "not a number"},
        {LintFloat, "", true, LintError, "not a number"},
        {LintBool, "true", false, LintError, ""},
        {LintBool, "FALSE", false, LintError, ""},
        {LintBool, "1", false, LintError, ""},
        {LintBool, "no", false, LintError, ""},
        {LintBool, "maybe", true, LintError, "reads it as false"},
        {LintBool, "tru", true, LintError, "reads it as true"},
        {LintVec2, "10 20", false, LintError, ""},
        {LintVec2, "10 20 ", false, LintError, ""},
        {LintVec2, "-1.5 2e2", false, LintError, ""},
        {LintVec2, "10", true, LintError, "needs 2 numbers"},
        {LintVec2, "", true, LintError, "found 0"},
        {LintVec2, "10  20", true, LintError, "number 2 is empty"},
        {LintVec2, " 10 20", true, LintError, "number 1 is empty"},
        {LintVec2, "10 y", true, LintError, "'y' is not a number"},
        {LintVec2, "nan 0", true, LintError, "not a finite number"},
        {LintVec2, "10\t20", true, LintError, "not a number"},
        {LintVec2, "1 2 3", true, LintWarning, "the rest are ignored"},
        {LintRect, "0 0 64 32", false, LintError, ""},
        {LintRect, "0 0 64", true, LintError, "needs 4 numbers"},
        {LintColor, "255 128 0", false, LintError, ""},
        {LintColor, "255 128", true, LintError, "needs 3 numbers"},
        {LintColor, "300 0 0", true, LintWarning, "the game reads 44"},
        {LintColor, "-1 0 0", true, LintWarning, "the game reads 255"},
        {LintLooseVec2, "0  -50", false, LintError, ""},
        {LintLooseVec2, "5", true, LintError, "needs 2 numbers"},
        {LintLooseColor, "255 0 0", false, LintError, ""},
        {LintLooseColor, "255 0 0 128", false, LintError, ""},
        {LintLooseColor, "255 0", true, LintError, "needs 3 numbers"},
        {LintLooseColor, "255 0 0 300", true, LintWarning, "clamped"},
        {LintLooseColor, "255 x 0", true, LintError, "'x' is not a finite number"},
        {LintText, "anything at all", false, LintError, ""},
    };
    for (const sCase& c : cases) {
        // All rows fail at the same source lines, so the trace is what tells them apart.
        SCOPED_TRACE(std::string("'") + c.text + "' as kind " + std::to_string(int(c.kind)));
        const sLintValueProblem p = cLintValues::check(c.kind, c.text);
        EXPECT_EQ(p.found, c.found) << p.message;
        if (!c.found) continue;
        EXPECT_EQ(p.severity, c.severity) << p.message;
        EXPECT_NE(p.message.find(c.words), std::string::npos) << p.message;
    }
}

// An empty suggestion means that no known name is close enough. Rectt is one edit from Rect and
// two from RRect, so Rect must win; texture differs from its suggestion only in case.
TEST(LintSchema, SuggestsTheClosestKnownName) {
    const std::vector<std::string> known = {"Rect", "RRect", "Texture", "ShowBeginPos", "ShowEndPos", "Entity_pic"};
    struct sCase {
        const char* name;
        const char* suggestion;
    } cases[] = {
        {"Rectt", "Rect"},       {"texture", "Texture"},    {"ShowBeginPoss", "ShowBeginPos"},
        {"entity_Pic", "Entity_pic"}, {"Colour", ""},       {"X", ""},
    };
    for (const sCase& c : cases) EXPECT_EQ(cLintSchema::suggest(c.name, known), c.suggestion) << c.name;
}

TEST(LintSchema, EveryChildKindExists) {
    // A typo in the table would leave a part of a format unchecked.
    const cLintSchema& schema = cLintSchema::get();
    // These are the starting points of the walk. A format that none of them reaches is not checked
    // here until it is added to the list.
    for (const char* kind : {"BoardConfig", "LevelLibrary", "LevelLine", "Profile", "Particles", "MenuSeason",
                             "MenuLevel", "MenuLevelComplete", "MenuLifeEnded", "MenuSetting", "MenuAds"}) {
        std::vector<std::string> todo = {kind}, seen;
        while (!todo.empty()) {
            const std::string k = todo.back();
            todo.pop_back();
            // A kind may be reached by several parents or contain itself. Skipping those already
            // seen keeps the walk finite.
            if (std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
            seen.push_back(k);
            const sLintElement* e = schema.find(k);
            // This has to be an ASSERT, since the children are read through the pointer right
            // after it.
            ASSERT_NE(e, nullptr) << k << " (reached from " << kind << ")";
            for (const sLintChild& c : e->children) todo.push_back(c.kind);
        }
    }
}

TEST(LintEntity, PolygonsBox2DBuilds) {
    struct sCase {
        // Points as a flat list of x, y pairs, so eight numbers make four points.
        std::vector<float> xy;
        const char* problem;  // part of the message; empty: the polygon is built
        // Compared only when polygonProblem finds nothing, so it has no effect in rows that expect
        // a problem. The bow tie is such a case for isConvex alone: it can be built, yet its
        // outline is not convex.
        bool convex;
    } cases[] = {
        {{0, 0, 1, 0, 1, 1, 0, 1}, "", true},
        {{0, 0, 1, 0, 0, 1}, "", true},
        {{0, 0, 1, 0}, "2 points", true},
        {{0, 0, 1, 0, 2, 0, 3, 0}, "one line", true},
        {{0, 0, 0, 0, 0, 0}, "one line", true},
        {{0, 0, 1, 0, 2, 1, 3, 3, 2, 4, 1, 4, 0, 3, -1, 2, -1, 1}, "9 points", true},
        {{0, 0, 1, 0, 0, 1, 1, 1}, "", false},  // a bow tie
        {{0, 0, 1, 0, 1e10f, 1}, "beyond", true},
        {{0, 0, 1, 0, 1, 1, 0, 1e38f}, "beyond", true},
        {{0, 0, 100, 0, 100, 0.001f}, "one line", true},  // a sliver Box2D cannot measure
    };
    // The size rows use finite floats: 1e38 still fits, though its square would not, so a test for
    // infinity alone would let it through. The nine-point row is one over Box2D's usual limit of
    // eight.
    for (const sCase& c : cases) {
        const std::string p = cLintEntity::polygonProblem(c.xy);
        if (!*c.problem) {
            EXPECT_TRUE(p.empty()) << p;
        } else {
            EXPECT_NE(p.find(c.problem), std::string::npos) << p;
        }
        if (p.empty()) {
            EXPECT_EQ(cLintEntity::isConvex(c.xy), c.convex);
        }
    }
}

TEST(LintXml, LinesOfElementsAndAttributes) {
    cLintXml xml;
    ASSERT_TRUE(xml.loadText("<?xml version=\"1.0\"?>\n<Board>\n  <!-- a\n  comment -->\n  <Item A=\"1\"\n"
                             "        B=\"2\"\n\n        C=\"3\"/>\n</Board>\n"));
    ASSERT_TRUE(xml.parsed());
    const pugi::xml_node item = xml.root().child("Item");
    EXPECT_EQ(xml.lineOf(xml.root()), 2);
    EXPECT_EQ(xml.lineOf(item), 5);
    EXPECT_EQ(xml.lineOf(item, item.attribute("A")), 5);
    EXPECT_EQ(xml.lineOf(item, item.attribute("B")), 6);
    EXPECT_EQ(xml.lineOf(item, item.attribute("C")), 8);

    cLintXml broken;
    // loadText tells whether the text was taken in, and parsed whether it is a usable document.
    // Mismatched tags and empty text therefore load but do not parse, while load itself fails for
    // a file that does not exist.
    ASSERT_TRUE(broken.loadText("<main>\n<a>\n</b>\n</main>\n"));
    EXPECT_FALSE(broken.parsed());
    // The error is expected where the wrong closing tag stands, not where the open element began.
    EXPECT_EQ(broken.parseErrorLine(), 3);
    cLintXml empty;
    ASSERT_TRUE(empty.loadText(""));
    EXPECT_FALSE(empty.parsed());
    EXPECT_FALSE(cLintXml().load("/nonexistent/file.xml"));
}

TEST(LintReport, SortsByFileAndLineAndCountsOnce) {
    cLintReport r;
    // The messages are added out of order on purpose. Lines must compare as numbers, since as text
    // 10 would come before 2. Two messages at the same place keep the order they were added in: by
    // their words, fourth would come before third.
    r.warning("b.xml", 3, "third");
    r.error("a.xml", 10, "second");
    r.error("a.xml", 2, "first");
    r.error("a.xml", 10, "second");  // the same problem found twice
    r.warning("b.xml", 3, "fourth");
    const std::vector<sLintMessage> m = r.sorted();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(cLintReport::format(m[0]), "a.xml:2: error: first");
    EXPECT_EQ(cLintReport::format(m[1]), "a.xml:10: error: second");
    EXPECT_EQ(cLintReport::format(m[2]), "b.xml:3: warning: third");
    EXPECT_EQ(cLintReport::format(m[3]), "b.xml:3: warning: fourth");
    // Five calls leave four messages, and the repeated error counts once here as well.
    EXPECT_EQ(r.errorCount(), 2);
    EXPECT_EQ(r.warningCount(), 2);
}

TEST(LintReport, ManyMessagesAreCountedInLinearTime) {
    cLintReport r;
    // The steady clock is not moved by changes to the system time, so the measured span is
    // reliable.
    const auto start = std::chrono::steady_clock::now();
    // The number in the text makes each of the 200000 messages different, though they share 1000
    // lines. The next loop repeats the first 1000 with the same line and words, so the count must
    // not grow.
    for (int i = 0; i < 200000; ++i) r.warning("a.xml", i % 1000 + 1, "message " + std::to_string(i));
    for (int i = 0; i < 1000; ++i) r.warning("a.xml", i % 1000 + 1, "message " + std::to_string(i));
    EXPECT_EQ(r.warningCount(), 200000);
    // A scan of every earlier message for each new one takes minutes here.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20.0);
}

TEST(LintXml, ADocumentNestedBeyondTheLimitIsReportedNotWalked) {
    // The tags are balanced, so the document is well formed and its depth of 100000 is what must
    // make parsed() false. The error text is checked as well, to tell this from an ordinary syntax
    // error.
    std::string s;
    for (int i = 0; i < 100000; ++i) s += "<a>";
    for (int i = 0; i < 100000; ++i) s += "</a>";
    cLintXml x;
    ASSERT_TRUE(x.loadText(s));
    EXPECT_FALSE(x.parsed());
    EXPECT_NE(x.parseError().find("nested"), std::string::npos) << x.parseError();
}
