// The title, the level menu, the level-complete, life-ended and settings screens and the
// head-up display in each of the string table's languages: every text on screen is in the
// player's language, its font has a glyph for every character (no missing-glyph boxes), and
// it lies inside the button or panel it belongs to and inside the screen (nothing cut off). The shots are written to
// lang_shots/ in the folder the test runs in, to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <functional>

#include "platform/headless/GameSession.h"
#include "app/cAppDelegate.h"
#include "app/cGameRoot.h"
#include "menus/cLevelCompleteMenu.h"
#include "menus/cLifeEndedMenu.h"
#include "data/cLocalize.h"
#include "widgets/cPathLabelTTF.h"
#include "widgets/cPicture.h"
#include "profile/cProfile.h"
#include "menus/cSettingMenu.h"
#include "menus/cSeasonMenu.h"
#include "widgets/cText.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FontFace.h"
#include "widgets/SpriteUV.h"
#include "engine/Scene.h"
#include "engine/Utf8.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool contains(const Box& b, float slack) const {
        return b.x0 >= x0 - slack && b.y0 >= y0 - slack && b.x1 <= x1 + slack && b.y1 <= y1 + slack;
    }
};

Box worldBox(const engine::Node* n) {
    const engine::Size s = n->getContentSize();
    const engine::Vec2 c[4] = {n->convertToWorldSpace({0, 0}), n->convertToWorldSpace({s.width, 0}),
                               n->convertToWorldSpace({0, s.height}), n->convertToWorldSpace({s.width, s.height})};
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const engine::Vec2& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

bool shown(const engine::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The textured sprite of the nearest picture above a text: the button or panel it sits on.
const engine::Sprite* backing(const engine::Node* n) {
    for (n = n->getParent(); n; n = n->getParent())
        if (auto* pic = dynamic_cast<const cPicture*>(n))
            if (pic->sprite && pic->sprite->getContentSize().width > 0) return pic->sprite;
    return nullptr;
}

void forEachText(engine::Node* n, const std::function<void(cText*)>& f) {
    if (auto* t = dynamic_cast<cText*>(n)) f(t);
    for (engine::Node* c : n->getChildren()) forEachText(c, f);
}

class LanguageShots : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        options.content = EGG_SOURCE_DIR "/content";
        options.save = save.str();
        options.now = 1700000000;
        options.nowGiven = true;
        options.lang = GetParam();
        session = std::make_unique<GameSession>(options);
        std::string error;
        ASSERT_EQ(session->start(error), 0) << error;
        fs::create_directories("lang_shots");
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) session->runFrame(frame++, 1.f / 60.f);
    }
    // Checks every text on screen and writes the shot; returns how many texts were checked.
    int check(const std::string& screen) {
        engine::Frame shot;
        session->render(shot);
        shot.savePNG("lang_shots/" + std::string(GetParam()) + "_" + screen + ".png");
        const float width = engine::Director::getInstance().getVisibleSize().width;
        const Box screenBox{0.f, 0.f, width, 750.f};
        cLocalize* loc = cLocalize::m_this;
        std::vector<std::pair<cText*, Box>> checked;
        forEachText(engine::Director::getInstance().getRunningScene(), [&](cText* t) {
            if (!t->ttfLabel || t->string.empty() || !shown(t->ttfLabel)) return;
            const std::string what = screen + " text \"" + t->string + "\"";
            engine::FontFace* face = engine::FontFace::get(engine::FileUtils::getInstance().fullPathForFilename(t->ttfFont));
            ASSERT_NE(face, nullptr) << what << " font " << t->ttfFont;
            for (uint32_t cp : engine::utf8ToCodePoints(t->string))
                EXPECT_TRUE(face->hasGlyph(cp)) << what << ": " << t->ttfFont << " has no glyph U+" << std::hex << cp;
            if (t->hasLocalizeId) {
                sGameLangLib rec;
                ASSERT_TRUE(loc && loc->getNewString(&rec, t->localizeId)) << what << " id " << t->localizeId;
                // The words are the table's (a line the code composes holds them).
                EXPECT_NE(t->string.find(rec.text), std::string::npos) << what << " should hold \"" << rec.text << "\"";
            }
            const Box label = worldBox(t->ttfLabel);
            checked.emplace_back(t, label);
            EXPECT_TRUE(screenBox.contains(label, 1.f)) << what << " runs off the screen";
            const engine::Sprite* under = backing(t);
            if (under && t->hasLocalizeId && t->anchor.x == 0.5f) {  // centred words belong inside their button or panel
                EXPECT_TRUE(worldBox(under).contains(label, 1.f))
                    << what << " [" << label.x0 << "," << label.x1 << "]x[" << label.y0 << "," << label.y1 << "] is cut off its picture ["
                    << worldBox(under).x0 << "," << worldBox(under).x1 << "]x[" << worldBox(under).y0 << "," << worldBox(under).y1 << "]";
            }
        });
        // Drawn, not hidden under a picture: without the labels the pixels of each one's box change.
        for (auto& [t, box] : checked) t->ttfLabel->setVisible(false);
        engine::Frame bare;
        session->render(bare);
        for (auto& [t, box] : checked) t->ttfLabel->setVisible(true);
        for (const auto& [t, box] : checked) {
            int changed = 0;
            for (int y = std::max(0, int(box.y0)); y < std::min(shot.height, int(box.y1)); ++y)
                for (int x = std::max(0, int(box.x0)); x < std::min(shot.width, int(box.x1)); ++x) {
                    const size_t at = 4 * (size_t(shot.height - 1 - y) * size_t(shot.width) + size_t(x));
                    changed += std::memcmp(&shot.rgba[at], &bare.rgba[at], 4) != 0;
                }
            EXPECT_GT(changed, 0) << screen << " text \"" << t->string << "\" is not seen (covered or transparent)";
        }
        return int(checked.size());
    }
    TempDir save{"egg_lang"};
    RunOptions options;
    std::unique_ptr<GameSession> session;
    long frame = 0;
};

}  // namespace

TEST_P(LanguageShots, EveryScreenShowsItsTextsWholeInTheLanguage) {
    run(200);
    cGameRoot* root = cAppDelegate::root();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(cLocalize::m_this->getCurLang(), cLocalize::langOfCode(GetParam()));
    EXPECT_GE(check("title"), 2);

    cSeasonMenu::ClickStart(PictureClickUp, nullptr, nullptr, nullptr);
    run(90);
    EXPECT_GE(check("levels"), 1);

    // The end screens, each on its own (the menus behind them hidden, so the shot shows them).
    root->getSeasonMenu()->HideLevelMenu();
    root->getSeasonMenu()->HideMenu();
    run(60);
    cProfile* profile = root->getProfile();
    profile->curWorld = 1;
    profile->curLevel = 12;  // the last level: the world-complete trophy and the stay badge too
    profile->levelTime = 3725;
    profile->levelDeaths = 3;
    profile->levelCountPlay = 4;
    root->getLevelCompleteMenu()->ShowMenu();
    run(120);
    EXPECT_GE(check("complete"), 8);
    root->getLevelCompleteMenu()->HideMenu();
    run(60);
    root->getLifeEndedMenu()->ShowMenu();
    run(90);
    EXPECT_GE(check("life_ended"), 2);
    root->getLifeEndedMenu()->HideMenu();
    run(60);
    root->getSettingMenu()->ShowMenu();
    run(60);
    EXPECT_GE(check("settings"), 1);
    root->getSettingMenu()->HideMenu();
    run(30);

    // The head-up display of a level.
    cAppDelegate::startLevel(1, 1);
    run(120);
    EXPECT_GE(check("board"), 3);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageShots, ::testing::Values("en", "it", "es", "de", "fr", "ru", "ja", "zh"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });
