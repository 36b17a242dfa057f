// The language service: clamped language index and the lookup rule of the string table.
#include <gtest/gtest.h>

#include "data/cLocalize.h"

namespace {

// Feeds one table to both ways a language enters the service, the setter and the constructor, so a
// clamp present in only one of them fails here. The valid indexes are 0 to 10: -3 becomes 0, 12
// becomes 10, and both ends pass through unchanged.
TEST(Localize, LanguageIsClampedToTheKnownRange) {
    struct Case {
        int given, expected;
    };
    // The two extreme ints would expose a clamp that does arithmetic on the value before comparing
    // it. The lowest one is written as a subtraction because 2147483648 does not fit an int, so it
    // cannot simply be negated.
    const Case cases[] = {{-3, 0}, {12, 10}, {0, 0}, {10, 10}, {4, 4}, {-2147483647 - 1, 0}, {2147483647, 10}};
    cLocalize* loc = new cLocalize(0);
    for (const Case& c : cases) {
        loc->setCurLang(c.given);
        EXPECT_EQ(loc->getCurLang(), c.expected) << c.given;
    }
    loc->release();
    for (const Case& c : cases) {
        cLocalize* fromProfile = new cLocalize(c.given);
        EXPECT_EQ(fromProfile->getCurLang(), c.expected) << c.given;
        fromProfile->release();
    }
}

// Construction publishes the object through the static m_this and release() clears it again, so
// code that uses the service has to expect a null pointer before and after its lifetime.
TEST(Localize, SingletonAndEmptyTableMissesEveryId) {
    cLocalize* loc = new cLocalize(3);
    EXPECT_EQ(cLocalize::m_this, loc);
    EXPECT_FALSE(loc->loadXML("xml/no_such_table.xml"));  // nothing read: the table stays empty
    sGameLangLib out;
    // Marker values: a lookup that wrote to the record before finding out that the id is missing
    // would change them.
    out.text = "unchanged";
    out.size = 7;
    for (int id : {0, 1, 42, -1, 100000}) {
        EXPECT_FALSE(loc->getNewString(&out, id)) << id;
        EXPECT_EQ(out.text, "unchanged");
        EXPECT_EQ(out.size, 7u);
    }
    // A null output is also answered with false on a miss.
    EXPECT_FALSE(loc->getNewString(nullptr, 0));
    loc->release();
    EXPECT_EQ(cLocalize::m_this, nullptr);
}

// The three records share id 5 and differ mainly in text, so the text alone tells which list was
// searched and which of two equal ids was returned.
TEST(Localize, LookupUsesCurrentLanguageAndFirstRecordWithTheId) {
    cLocalize* loc = new cLocalize(0);
    sGameLangLib en;
    en.id = 5;
    en.text = "Play";
    en.font = "fonts/DejaVuSans.ttf";
    en.size = 30;
    en.position = engine::Vec2(10.f, 20.f);
    en.useSize = true;
    sGameLangLib enLater = en;
    enLater.text = "Second";
    sGameLangLib de = en;
    de.text = "Spielen";
    de.usePosition = true;
    ASSERT_TRUE(loc->addString(0, en));
    ASSERT_TRUE(loc->addString(0, enLater));
    ASSERT_TRUE(loc->addString(2, de));
    // addString refuses an index outside 0 to 10 instead of clamping it as setCurLang does. If 11
    // were clamped, the record would land in list 10 and the lookup near the end of this test
    // would find it.
    EXPECT_FALSE(loc->addString(11, en));
    EXPECT_FALSE(loc->addString(-1, en));

    sGameLangLib out;
    ASSERT_TRUE(loc->getNewString(&out, 5));
    EXPECT_EQ(out.text, "Play");
    EXPECT_EQ(out.font, "fonts/DejaVuSans.ttf");
    EXPECT_EQ(out.size, 30u);
    EXPECT_EQ(out.id, 5u);
    EXPECT_FLOAT_EQ(out.position.x, 10.f);
    EXPECT_FLOAT_EQ(out.position.y, 20.f);
    EXPECT_TRUE(out.useSize);
    EXPECT_FALSE(out.usePosition);
    EXPECT_FALSE(loc->getNewString(&out, 6));

    loc->setCurLang(1);  // a language with no list at all
    EXPECT_FALSE(loc->getNewString(&out, 5));
    loc->setCurLang(2);
    // The same output record is reused, so text and usePosition must both be overwritten by a hit.
    ASSERT_TRUE(loc->getNewString(&out, 5));
    EXPECT_EQ(out.text, "Spielen");
    EXPECT_TRUE(out.usePosition);
    loc->setCurLang(10);
    EXPECT_FALSE(loc->getNewString(&out, 5));
    loc->release();
}

}  // namespace

// The string table file: defaults on the id's element, one record per language child.
#include <filesystem>
#include <fstream>

#include "data/cXml.h"
#include "engine/FileUtils.h"
#include "support/TempDir.h"

namespace {

// Points the file service at a temporary content root, so each test writes its own table to the
// place where loadXML() without an argument looks for it.
class LocalizeTable : public ::testing::Test {
protected:
    void SetUp() override {
        // An ofstream does not create directories; without this step write() would produce no file
        // and raise no error.
        std::filesystem::create_directories(dir.path() / "hd" / "xml");
        engine::FileUtils::getInstance().setContentRoot(dir.str());
        engine::FileUtils::getInstance().setWritablePath((dir.path() / "save").string());
    }
    // FileUtils is a singleton that outlives the fixture, so the root has to be put back or later
    // tests would search this temporary directory.
    void TearDown() override { engine::FileUtils::getInstance().setContentRoot(EGG_SOURCE_DIR "/content"); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test loads it. Each call replaces the previous table.
    void write(const std::string& xml) { std::ofstream(dir.path() / "hd" / "xml" / "lang.xml") << xml; }
    TempDir dir{"egg_langtable"};
};

// A language child inherits Ttf, Size and Pos from its Text element and overrides them with its
// own attributes. Only an own Size or Pos switches on useSize or usePosition: "de" gives Size 30
// and gets the flag, "en" inherits 40 without it, and "fr" turns the flag off explicitly. An
// unknown language code or an element without Id does not make the load fail.
TEST_F(LocalizeTable, RecordsTakeTheIdsDefaultsAndTheirOwnFields) {
    write(R"(<main>
        <Text Id="3" Ttf="fonts/a.ttf" Size="40" Pos="1 2">
            <en Text="EASY"/>
            <de Text="LEICHT" Size="30"/>
            <ja Text="かんたん" Ttf="fonts/cjk.ttc" Pos="5 6"/>
            <fr Text="FACILE" Size="20" UseSize="false"/>
            <xx Text="ignored"/>
        </Text>
        <Text Id="4" Ttf="fonts/a.ttf"><en Text="first"/><en Text="second"/></Text>
        <Text Ttf="fonts/a.ttf"><en Text="no id"/></Text>
    </main>)");
    cLocalize* loc = new cLocalize(0);
    ASSERT_TRUE(loc->loadXML());
    struct Case {
        int lang;
        int id;
        const char* text;
        const char* font;
        uint32_t size;
        bool useSize, usePos;
        float x;
    };
    const Case cases[] = {
        {0, 3, "EASY", "fonts/a.ttf", 40, false, false, 1.f},
        {3, 3, "LEICHT", "fonts/a.ttf", 30, true, false, 1.f},   // its own size is meant to be used
        {7, 3, "かんたん", "fonts/cjk.ttc", 40, false, true, 5.f},
        {4, 3, "FACILE", "fonts/a.ttf", 20, false, false, 1.f},  // unless it says otherwise
        {0, 4, "first", "fonts/a.ttf", 0, false, false, 0.f},    // the first record of an id wins
    };
    for (const Case& c : cases) {
        loc->setCurLang(c.lang);
        // A fresh record for each case keeps values of the previous hit from satisfying an
        // expectation.
        sGameLangLib out;
        ASSERT_TRUE(loc->getNewString(&out, c.id)) << c.lang << " " << c.id;
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.font, c.font);
        EXPECT_EQ(out.size, c.size);
        EXPECT_EQ(out.id, uint32_t(c.id));
        EXPECT_EQ(out.useSize, c.useSize) << c.text;
        EXPECT_EQ(out.usePosition, c.usePos) << c.text;
        EXPECT_FLOAT_EQ(out.position.x, c.x);
    }
    sGameLangLib out;
    loc->setCurLang(1);  // Italian has no record of id 3
    EXPECT_FALSE(loc->getNewString(&out, 3));
    // getText turns a miss into the caller's fallback, and the static text() does the same when no
    // service exists.
    EXPECT_EQ(loc->getText(3, "fallback"), "fallback");
    loc->setCurLang(0);
    EXPECT_EQ(loc->getText(3, "fallback"), "EASY");
    EXPECT_EQ(cLocalize::text(3, "x"), "EASY");
    loc->release();
    EXPECT_EQ(cLocalize::text(3, "x"), "x");  // no service
}

// Four ways to end up without records: no file, an unclosed root, a wrong root and an empty root.
// Each must make loadXML report false and leave lookups missing.
TEST_F(LocalizeTable, AMissingOrBrokenTableLeavesEveryLookupMissing) {
    for (const char* xml : {"", "<main><Text Id=\"1\"><en Text=\"a\"/>", "<other/>", "<main/>"}) {
        // The empty string means that no file is written. It has to stay first in the list,
        // because every later case leaves a file behind.
        if (*xml) write(xml);
        cLocalize* loc = new cLocalize(0);
        EXPECT_FALSE(loc->loadXML()) << xml;
        sGameLangLib out;
        EXPECT_FALSE(loc->getNewString(&out, 1)) << xml;
        loc->release();
    }
}

// The indexes are not contiguous: 5 has no code, so a position in codes() cannot serve as a
// language index. The size check makes an added code fail here until the list is extended.
TEST(LocalizeCodes, TheTablesLanguagesAreTheProfilesIndexes) {
    const std::pair<const char*, int> cases[] = {{"en", 0}, {"it", 1}, {"es", 2}, {"de", 3}, {"fr", 4},
                                                 {"ru", 6}, {"ja", 7}, {"zh", 8}, {"nl", -1}, {"", -1}};
    for (const auto& [code, index] : cases) EXPECT_EQ(cLocalize::langOfCode(code), index) << code;
    EXPECT_EQ(cLocalize::codes().size(), 8u);
}

// The shipped table opens in every language with a record for every id it defines.
TEST(LocalizeShipped, EveryIdHasWordsInEveryLanguage) {
    engine::FileUtils::getInstance().setContentRoot(EGG_SOURCE_DIR "/content");
    cLocalize* loc = new cLocalize(0);
    ASSERT_TRUE(loc->loadXML());
    for (const std::string& code : cLocalize::codes()) {
        loc->setCurLang(cLocalize::langOfCode(code));
        // With an empty fallback, a missing record and a record with blank text both fail. The ids
        // are listed by hand, so a new one is covered only once it is added here.
        for (int id : {1, 2, 10, 11, 20, 21, 30}) EXPECT_NE(loc->getText(id, ""), "") << code << " " << id;
    }
    // Index 7 is "ja", whose record must bring its own font along with the words.
    loc->setCurLang(7);
    sGameLangLib rec;
    ASSERT_TRUE(loc->getNewString(&rec, 1));
    EXPECT_EQ(rec.font, "fonts/wqy-microhei.ttc");
    loc->release();
}

}  // namespace
