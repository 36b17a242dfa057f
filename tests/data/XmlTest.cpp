/*
 * Exercises the XML document and node wrappers against real files in a temporary folder. The
 * fixture points the shared FileUtils at that folder, so a test writes a packaged or saved file,
 * loads it through loader, and inspects the result through cXmlNode or the raw pugixml handles.
 * The tests cover which copy gets loaded, how attribute text converts to each type, what missing
 * nodes and attributes do, how saving succeeds or fails, and which document is registered as the
 * current one. Loaded documents belong to the caller, and node wrappers point into them, so a
 * document has to outlive the wrappers used on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "data/cXml.h"
#include "data/cXmlLimits.h"
#include "data/cXmlNode.h"
#include "data/TempDir.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"

namespace {

// A content root of its own (content/hd/...) and a save folder, both temporary.
class XmlDocument : public ::testing::Test {
protected:
    // The search path "hd" is what makes "xml/t.xml" resolve to content/hd/xml/t.xml, the place
    // package() writes to.
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setContentRoot(dir.file("content"));
        files.setSearchPaths({"hd"});
        files.setWritablePath(dir.file("save"));
    }
    // FileUtils outlives the fixture, so the content root goes back to the real one before dir
    // deletes the temporary folder. Clearing the pool frees the default-constructed wrappers a
    // test left in it.
    void TearDown() override {
        engine::AutoreleasePool::current().clear();
        engine::FileUtils::getInstance().setContentRoot(EGG_SOURCE_DIR "/content");
    }

    void package(const std::string& rel, const std::string& text) { dir.write("content/hd/" + rel, text); }
    void saved(const std::string& name, const std::string& text) { dir.write("save/" + name, text); }
    std::string savePath(const std::string& name) const { return dir.file("save/" + name); }

    // Loads `xml` as a packaged file and returns the document (owned by the test).
    std::unique_ptr<cXml> parse(const std::string& xml) {
        package("xml/t.xml", xml);
        // Passing true asks for the packaged file, so a saved copy cannot stand in for the text
        // just written. Each call overwrites the same t.xml.
        return std::unique_ptr<cXml>(loader.loadXML("xml/t.xml", true));
    }
    // The "v" attribute of the element "e" inside a document "<main><e v='...'/></main>".
    std::unique_ptr<cXml> doc;
    // The document is kept in the doc member because the returned wrapper refers to a node inside
    // it. A second call replaces doc, so a wrapper from an earlier call must not be used after
    // that. The value is pasted into the XML unescaped, so callers pass references such as "&#9;"
    // ready-made.
    std::unique_ptr<cXmlNode> elementWithValue(const std::string& value) {
        doc = parse("<main><e v=\"" + value + "\"/></main>");
        return std::unique_ptr<cXmlNode>(new cXmlNode(doc->getElement("main").child("e")));
    }

    TempDir dir;
    // Besides loading files, this is itself a cXml, and so it is the registered document before a
    // test loads one.
    cXml loader;
};

// The cut is at the first slash, not the last: "a/b/c.xml" keeps its subfolder as "b/c.xml". A
// path with no slash comes back unchanged, and "dir/" gives an empty name.
TEST(XmlFileName, PartAfterTheFirstSlash) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"xml/datag.xml", "datag.xml"}, {"a/b/c.xml", "b/c.xml"}, {"", ""},
        {"datag.xml", "datag.xml"},     {"/abs.xml", "abs.xml"},  {"dir/", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cXml::getAbsolutFileName(c.path), c.expected) << c.path;
}

TEST_F(XmlDocument, SavedCopyOverridesThePackagedFileUnlessThePackageIsAskedFor) {
    package("xml/doc.xml", "<main from=\"package\"/>");
    const struct {
        bool savedExists;
        bool fromPackage;
        const char* expected;
    } cases[] = {
        {true, false, "saved"}, {true, true, "package"}, {false, false, "package"}, {false, true, "package"},
    };
    for (const auto& c : cases) {
        // Removes the copy left by the previous case. Its name is "doc.xml" because the saved name
        // is the packaged path without its first folder.
        std::filesystem::remove(savePath("doc.xml"));
        if (c.savedExists) saved("doc.xml", "<main from=\"saved\"/>");
        std::unique_ptr<cXml> d(loader.loadXML("xml/doc.xml", c.fromPackage));
        EXPECT_EQ(std::string(d->getElement("main").attribute("from").value()), c.expected)
            << "saved " << c.savedExists << " fromPackage " << c.fromPackage;
        EXPECT_EQ(d->isSavedCopy(), std::string(c.expected) == "saved");
        EXPECT_TRUE(d->isParsed());
        EXPECT_EQ(d->getPath(), "xml/doc.xml");
    }
}

// Loading a file that does not exist still returns a document object, so callers detect the
// failure through isParsed() or an empty element, not through a null document.
TEST_F(XmlDocument, MissingFileGivesAnEmptyDocument) {
    std::unique_ptr<cXml> d(loader.loadXML("xml/nothing.xml", false));
    EXPECT_EQ(d->getNode("main"), nullptr);
    EXPECT_FALSE(d->getElement("main"));
    EXPECT_FALSE(d->isParsed());
    EXPECT_FALSE(d->isSavedCopy());
}

// The text breaks off inside "<c". The elements before that point stay readable although
// isParsed() is false, so a false result does not imply an empty tree.
TEST_F(XmlDocument, SyntaxErrorKeepsWhatParsedBeforeItAndReportsIt) {
    std::unique_ptr<cXml> d = parse("<main><a x=\"1\"/><b y=\"2\"/><c");
    EXPECT_FALSE(d->isParsed());
    pugi::xml_node main = d->getElement("main");
    ASSERT_TRUE(main);
    EXPECT_EQ(main.child("a").attribute("x").as_int(), 1);
    EXPECT_EQ(main.child("b").attribute("y").as_int(), 2);
}

// The declaration and the comment ahead of root do not get in the way of finding it, while main is
// missed because it sits one level down.
TEST_F(XmlDocument, GetNodeLooksAtTopLevelElementsOnly) {
    std::unique_ptr<cXml> d = parse("<?xml version=\"1.0\"?><!-- note --><root><main/></root>");
    EXPECT_EQ(d->getNode("main"), nullptr);
    EXPECT_FALSE(d->getElement("main"));
    std::unique_ptr<cXmlNode> root(d->getNode("root"));
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getXmlNode().name(), "root");

    // Exact names only: no prefix or case-insensitive matches, no path syntax.
    for (const char* name : {"roo", "Root", "root/main", ""}) EXPECT_EQ(d->getNode(name), nullptr) << name;
}

// Several top-level elements are accepted even though strict XML allows one root, and the lookup
// stops at the first match in document order.
TEST_F(XmlDocument, GetNodeTakesTheFirstOfSeveralTopLevelElements) {
    std::unique_ptr<cXml> d = parse("<a/><main n=\"1\"/><main n=\"2\"/>");
    std::unique_ptr<cXmlNode> main(d->getNode("main"));
    ASSERT_NE(main, nullptr);
    int n = 0;
    EXPECT_TRUE(main->getAtribute(n, "n"));
    EXPECT_EQ(n, 1);
}

// Leading blanks are skipped, a sign may precede the 0x prefix, and reading stops at the first
// character that does not fit, so "12abc" gives 12. Text without a number gives 0 and still counts
// as success.
TEST_F(XmlDocument, IntegerSyntax) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42}, {"  -7", -7}, {"+5", 5}, {"0x1F", 31}, {"0X10", 16}, {"-0x10", -16},
        {"abc", 0}, {"12abc", 12}, {"", 0},  {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        auto e = elementWithValue(c.text);
        // 999 is no case's expected value, so a conversion that left the output untouched would
        // show up.
        int out = 999;
        EXPECT_TRUE(e->getAtribute(out, "v"));
        EXPECT_EQ(out, c.expected) << '"' << c.text << '"';
    }
}

// Follows the integer rules for blanks and unusable text, and also takes exponents: "-2e3" is
// -2000.
TEST_F(XmlDocument, FloatSyntax) {
    const struct {
        const char* text;
        float expected;
    } cases[] = {{"1.5", 1.5f}, {"-2e3", -2000.f}, {" 3.25", 3.25f}, {"abc", 0.f}, {"", 0.f}, {"7", 7.f}};
    for (const auto& c : cases) {
        auto e = elementWithValue(c.text);
        float out = 999.f;
        EXPECT_TRUE(e->getAtribute(out, "v"));
        EXPECT_FLOAT_EQ(out, c.expected) << '"' << c.text << '"';
    }
}

// A lone "T" or "y" is enough for true. Unlike the number conversions, leading blanks are not
// skipped, so " 1" is false, and "on" is not recognised as true.
TEST_F(XmlDocument, BooleanSyntax) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"true", true},   {"1", true},   {"Yes", true}, {"yes", true}, {"T", true},   {"y", true},
        {"false", false}, {"0", false},  {"no", false}, {"", false},   {" 1", false}, {"on", false},
    };
    for (const auto& c : cases) {
        auto e = elementWithValue(c.text);
        // Starting from the opposite of the expected value makes an unwritten output fail.
        bool out = !c.expected;
        EXPECT_TRUE(e->getAtribute(out, "v"));
        EXPECT_EQ(out, c.expected) << '"' << c.text << '"';
    }
}

// The line break and the tab inside w are typed raw, and XML attribute parsing turns each into a
// space. The references in v become the characters they stand for.
TEST_F(XmlDocument, TextIsCopiedWithReferencesExpandedAndWhitespaceConverted) {
    doc = parse("<main><e v=\"a &amp; b &#65;&lt;\" w=\"one\ntwo\tthree\"/></main>");
    cXmlNode e(doc->getElement("main").child("e"));
    std::string v, w;
    EXPECT_TRUE(e.getAtribute(v, "v"));
    EXPECT_EQ(v, "a & b A<");
    EXPECT_TRUE(e.getAtribute(w, "w"));
    EXPECT_EQ(w, "one two three");
}

// An empty piece between two spaces counts as a component and reads as 0: "10  20" splits into
// "10", "" and "20", giving (10, 0) with the third piece ignored. A raw tab becomes a space during
// parsing and therefore splits, but a tab written as "&#9;" survives as a tab, so "10&#9;20" stays
// one piece and reads as 10.
TEST_F(XmlDocument, VectorSyntaxSplitsAtSingleSpaces) {
    const struct {
        const char* text;
        float x, y;
    } cases[] = {
        {"10 20", 10, 20},   {" 10 20", 0, 10},      {"10  20", 10, 0}, {"1.5 -2 7", 1.5f, -2},
        {"10&#9;20", 10, 0}, {"10\t20", 10, 20},    {"10 ", 10, 0},         {"", 0, 0},        {"5", 5, 0},
        {"x 3", 0, 3},       {"2.5px 4", 2.5f, 4},   {"1e2 -0.5", 100, -0.5f},
    };
    for (const auto& c : cases) {
        auto e = elementWithValue(c.text);
        // Starting at -1 shows that a missing component is written as 0 and not left alone.
        engine::Vec2 out(-1, -1);
        EXPECT_TRUE(e->getAtribute(out, "v"));
        EXPECT_FLOAT_EQ(out.x, c.x) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(out.y, c.y) << '"' << c.text << '"';
    }
}

// The same splitting applies with four components: "0 0  50" has an empty third piece, so the
// width is 0 and 50 lands in the height. A fifth piece is ignored.
TEST_F(XmlDocument, RectangleSyntax) {
    const struct {
        const char* text;
        engine::Rect expected;
    } cases[] = {
        {"0 0 100 50", engine::Rect(0, 0, 100, 50)},
        {"1 2 3 4 5", engine::Rect(1, 2, 3, 4)},
        {"1.5 2.5 -3 4e1", engine::Rect(1.5f, 2.5f, -3, 40)},
        {"0 0  50", engine::Rect(0, 0, 0, 50)},
        {"7 8", engine::Rect(7, 8, 0, 0)},
    };
    for (const auto& c : cases) {
        auto e = elementWithValue(c.text);
        engine::Rect out(-1, -1, -1, -1);
        EXPECT_TRUE(e->getAtribute(out, "v"));
        EXPECT_EQ(out, c.expected) << '"' << c.text << '"';
    }
}

// The fraction is dropped toward zero first, then the value wraps modulo 256: 300 - 256 = 44, -1
// becomes 255, and -300 + 512 = 212. In the mixed case 255.99 becomes 255, -0.5 becomes 0 and 511
// becomes 255.
TEST_F(XmlDocument, ColourSyntaxTruncatesAndKeepsTheLowEightBits) {
    const struct {
        const char* text;
        engine::Color3B expected;
    } cases[] = {
        {"255 128 0", {255, 128, 0}},  {"12.9 0 0", {12, 0, 0}},     {"300 0 0", {44, 0, 0}},
        {"-1 0 0", {255, 0, 0}},       {"255.99 -0.5 511", {255, 0, 255}},
        {"0 -300 256", {0, 212, 0}},   {"1 2 3 4", {1, 2, 3}},
        // Values far beyond the integer range, and non-numbers, stay defined.
        {"1e30 -1e30 nan", {0, 0, 0}}, {"inf -inf 7", {0, 0, 7}},
    };
    for (const auto& c : cases) {
        auto e = elementWithValue(c.text);
        engine::Color3B out(1, 1, 1);
        EXPECT_TRUE(e->getAtribute(out, "v"));
        // The casts make a failure print numbers, since byte-sized channels could be printed as
        // characters.
        EXPECT_EQ(int(out.r), int(c.expected.r)) << '"' << c.text << '"';
        EXPECT_EQ(int(out.g), int(c.expected.g)) << '"' << c.text << '"';
        EXPECT_EQ(int(out.b), int(c.expected.b)) << '"' << c.text << '"';
    }
}

TEST_F(XmlDocument, MissingAttributeLeavesEveryDefaultInPlace) {
    doc = parse("<main><e other=\"1\"/></main>");
    cXmlNode e(doc->getElement("main").child("e"));
    cXmlNode* empty = new cXmlNode();  // no node at all; autoreleased
    // Runs the same checks on a real node lacking the attribute and on a wrapper with no node.
    // Callers can therefore preset a variable and ignore the return value.
    for (cXmlNode* n : {&e, empty}) {
        int i = 7;
        float f = 2.5f;
        std::string s = "keep";
        bool b = true;
        engine::Vec2 v(3, 4);
        engine::Rect r(1, 2, 3, 4);
        engine::Color3B c(9, 8, 7);
        EXPECT_FALSE(n->getAtribute(i, "v"));
        EXPECT_FALSE(n->getAtribute(f, "v"));
        EXPECT_FALSE(n->getAtribute(s, "v"));
        EXPECT_FALSE(n->getAtribute(b, "v"));
        EXPECT_FALSE(n->getAtribute(v, "v"));
        EXPECT_FALSE(n->getAtribute(r, "v"));
        EXPECT_FALSE(n->getAtribute(c, "v"));
        EXPECT_EQ(i, 7);
        EXPECT_EQ(f, 2.5f);
        EXPECT_EQ(s, "keep");
        EXPECT_TRUE(b);
        EXPECT_EQ(v, engine::Vec2(3, 4));
        EXPECT_EQ(r, engine::Rect(1, 2, 3, 4));
        EXPECT_EQ(c, engine::Color3B(9, 8, 7));
    }
}

// A bool is stored as "1" or "0", so the original spelling "yes" is lost on the first write.
TEST_F(XmlDocument, SetAtributeWritesOnlyAttributesThatExist) {
    doc = parse("<main><e flag=\"yes\"/></main>");
    // raw is a handle to the same node that e wraps, so writes made through e can be read back
    // here.
    pugi::xml_node raw = doc->getElement("main").child("e");
    cXmlNode e(raw);
    bool on = true, off = false;
    EXPECT_TRUE(e.setAtribute(off, "flag"));
    EXPECT_STREQ(raw.attribute("flag").value(), "0");
    EXPECT_TRUE(e.setAtribute(on, "flag"));
    EXPECT_STREQ(raw.attribute("flag").value(), "1");

    EXPECT_FALSE(e.setAtribute(on, "missing"));
    EXPECT_FALSE(raw.attribute("missing"));
    // Counting the attributes confirms that the refused write did not add one under another name.
    EXPECT_EQ(std::distance(raw.attributes_begin(), raw.attributes_end()), 1);

    cXmlNode* empty = new cXmlNode();
    EXPECT_FALSE(empty->setAtribute(on, "flag"));
}

TEST_F(XmlDocument, ChildElementsAndCounts) {
    doc = parse("<main><a n=\"1\"/>text<a n=\"2\"/>   <!-- c --><b/>\n</main>");
    cXmlNode main(doc->getElement("main"));
    EXPECT_EQ(main.getNumElem(), 4);  // a, text, a, b: blank text and comments are not kept

    std::unique_ptr<cXmlNode> a(main.getElem("a"));
    ASSERT_NE(a, nullptr);
    int n = 0;
    a->getAtribute(n, "n");
    EXPECT_EQ(n, 1);
    // The letter c occurs just as comment text, which is not an element.
    EXPECT_EQ(main.getElem("c"), nullptr);
    EXPECT_EQ(a->getNumElem(), 0);

    cXmlNode* empty = new cXmlNode();
    EXPECT_EQ(empty->getNumElem(), 0);
    EXPECT_EQ(empty->getElem("a"), nullptr);
    EXPECT_FALSE(empty->getXmlNode());
}

// Ownership depends on the constructor: a default-constructed wrapper belongs to the pool and must
// not be deleted by hand, while one from getNode() belongs to the caller, who has to release it.
TEST_F(XmlDocument, OnlyTheDefaultWrapperIsAutoreleased) {
    engine::AutoreleasePool& pool = engine::AutoreleasePool::current();
    pool.clear();
    cXmlNode* empty = new cXmlNode();
    EXPECT_TRUE(pool.contains(empty));
    doc = parse("<main/>");
    cXmlNode* wrapped = doc->getNode("main");
    EXPECT_FALSE(pool.contains(wrapped));
    wrapped->release();
    pool.clear();  // releases the default wrapper
}

// The edit goes straight to the pugixml tree, and save() writes that tree out. The output gains a
// declaration, tab indentation and a space before "/>", while the UTF-8 bytes of the name pass
// through unchanged.
TEST_F(XmlDocument, SaveWritesTheFormattedDocumentToTheSavedCopy) {
    package("xml/prof.xml", "<main><PlayerBonus Gold=\"1\"/><Setting Name=\"\xC3\xBC\"/></main>");
    std::unique_ptr<cXml> d(loader.loadXML("xml/prof.xml", false));
    d->getElement("main").child("PlayerBonus").attribute("Gold").set_value(5);
    ASSERT_TRUE(d->save());

    EXPECT_EQ(TempDir::read(savePath("prof.xml")),
              "<?xml version=\"1.0\"?>\n"
              "<main>\n"
              "\t<PlayerBonus Gold=\"5\" />\n"
              "\t<Setting Name=\"\xC3\xBC\" />\n"
              "</main>\n");
    EXPECT_FALSE(TempDir::exists(savePath("prof.xml.tmp")));

    // The next load prefers the saved copy.
    std::unique_ptr<cXml> again(loader.loadXML("xml/prof.xml", false));
    EXPECT_TRUE(again->isSavedCopy());
    EXPECT_EQ(again->getElement("main").child("PlayerBonus").attribute("Gold").as_int(), 5);
}

TEST_F(XmlDocument, FailedSaveLeavesThePreviousFileWhole) {
    package("xml/prof.xml", "<main v=\"new\"/>");
    const std::string previous = "<main v=\"old\"/>";
    saved("prof.xml", previous);
    // Loading from the package puts "new" in memory while the disk holds "old", so a partial
    // overwrite would be visible.
    std::unique_ptr<cXml> d(loader.loadXML("xml/prof.xml", true));

    // The temporary file cannot be created.
    std::filesystem::create_directory(savePath("prof.xml.tmp"));
    EXPECT_FALSE(d->save());
    EXPECT_EQ(TempDir::read(savePath("prof.xml")), previous);
    // The blocking folder has to go, or the second save would fail for the first reason again.
    std::filesystem::remove(savePath("prof.xml.tmp"));

    // The target cannot be replaced (it is a folder): the temporary file is cleaned up.
    std::filesystem::remove(savePath("prof.xml"));
    // The inner folder makes prof.xml a non-empty directory, which a file cannot replace by
    // renaming.
    std::filesystem::create_directories(savePath("prof.xml/inner"));
    EXPECT_FALSE(d->save());
    EXPECT_FALSE(TempDir::exists(savePath("prof.xml.tmp")));
    EXPECT_TRUE(std::filesystem::is_directory(savePath("prof.xml")));
}

// Just the leading "xml/" is dropped from the path, so the copy belongs in a "sub" folder that the
// test does not create, and save() does not create it either.
TEST_F(XmlDocument, SaveIntoAMissingFolderFails) {
    package("xml/sub/doc.xml", "<main/>");
    std::unique_ptr<cXml> d(loader.loadXML("xml/sub/doc.xml", true));
    EXPECT_EQ(d->savedCopyPath(), savePath("sub/doc.xml"));
    EXPECT_FALSE(d->save());
}

// The documents are raw pointers here so that the test decides the order in which they are freed.
TEST_F(XmlDocument, NewestDocumentIsRegisteredAndFallsBackWhenFreed) {
    EXPECT_EQ(cSingleton<cXml>::m_this, &loader);
    package("xml/a.xml", "<main/>");
    cXml* first = loader.loadXML("xml/a.xml", true);
    EXPECT_EQ(cSingleton<cXml>::m_this, first);
    cXml* second = loader.loadXML("xml/a.xml", true);
    EXPECT_EQ(cSingleton<cXml>::m_this, second);

    // Freeing an older document leaves the registration alone ...
    delete first;
    EXPECT_EQ(cSingleton<cXml>::m_this, second);
    // ... freeing the registered one falls back to the newest one still alive.
    delete second;
    EXPECT_EQ(cSingleton<cXml>::m_this, &loader);
    std::unique_ptr<cXml> third(cSingleton<cXml>::m_this->loadXML("xml/a.xml", true));
    EXPECT_TRUE(third->getElement("main"));
}

}  // namespace

namespace {
// The innermost element counts as a level: nested(2) is "<a><a></a></a>", which has depth 2.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<a>";
    for (int i = 0; i < depth; ++i) s += "</a>";
    return s;
}
}  // namespace

// A crafted document is refused whole: a deep one would be saved with one more tab per level
// (20,000 levels turn 143 KB into 400 MB) and walked by recursive readers.
TEST_F(XmlDocument, DocumentsBeyondTheDepthOrElementLimitAreRefused) {
    std::string many = "<main>";
    // The <= adds one element more than the limit, even before main itself is counted.
    for (long i = 0; i <= cXmlLimits::kMaxElements; ++i) many += "<e/>";
    many += "</main>";
    const struct {
        const char* name;
        std::string xml;
        bool parsed;
    } cases[] = {
        {"at the depth limit", nested(cXmlLimits::kMaxDepth), true},
        {"one deeper", nested(cXmlLimits::kMaxDepth + 1), false},
        {"depth 20000", nested(20000), false},
        {"too many elements", many, false},
        {"siblings after a deep branch", "<main>" + nested(cXmlLimits::kMaxDepth - 1) + "<b/></main>", true},
    };
    // In the last case main is level 1 and the branch below it reaches exactly kMaxDepth. The
    // sibling b then sits at level 2, so the document passes only if depth drops again on leaving
    // the branch.
    for (const auto& c : cases) {
        std::unique_ptr<cXml> d = parse(c.xml);
        EXPECT_EQ(d->isParsed(), c.parsed) << c.name;
        if (!c.parsed) {
            // Unlike after a syntax error, nothing of a refused document is kept.
            EXPECT_FALSE(d->getDocument().first_child()) << c.name;
        }
    }
}
