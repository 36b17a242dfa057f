// The language service: clamped language index and the lookup rule of the string table.
#include <gtest/gtest.h>

#include "data/cLocalize.h"

namespace {

TEST(Localize, LanguageIsClampedToTheKnownRange) {
    struct Case {
        int given, expected;
    };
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

TEST(Localize, SingletonAndEmptyTableMissesEveryId) {
    cLocalize* loc = new cLocalize(3);
    EXPECT_EQ(cLocalize::m_this, loc);
    EXPECT_FALSE(loc->loadXML());
    sGameLangLib out;
    out.text = "unchanged";
    out.size = 7;
    for (int id : {0, 1, 42, -1, 100000}) {
        EXPECT_FALSE(loc->getNewString(&out, id)) << id;
        EXPECT_EQ(out.text, "unchanged");
        EXPECT_EQ(out.size, 7u);
    }
    EXPECT_FALSE(loc->getNewString(nullptr, 0));
    loc->release();
    EXPECT_EQ(cLocalize::m_this, nullptr);
}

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
    ASSERT_TRUE(loc->getNewString(&out, 5));
    EXPECT_EQ(out.text, "Spielen");
    EXPECT_TRUE(out.usePosition);
    loc->setCurLang(10);
    EXPECT_FALSE(loc->getNewString(&out, 5));
    loc->release();
}

}  // namespace
