/*
 * Follows the player's profile between the packaged template, the saved copy on disk and the
 * fields of cProfile. Many tests plant a saved file made by editing the template, open a profile
 * through the fixture, then check the fields and the file as parsed afresh from disk. openProfile
 * stops after the version check while startProfile adds the first-run handling, so the choice
 * between them decides which writes have already happened. The cases cover the first run,
 * migration by version, damaged or unreadable copies, failing saves and the screen geometry worked
 * out for a new profile.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ProfileFixture.h"
#include "engine/Diagnostics.h"
#include "engine/Random.h"

namespace {

using ProfileStorage = ProfileFixture;

// The shipped template with some attributes changed, as text.
std::string editedTemplate(const std::string& templ, void (*edit)(pugi::xml_node main)) {
    pugi::xml_document doc;
    doc.load_string(templ.c_str());
    // A pugixml node is a handle into its document, so the edit changes doc although the node is
    // passed by value.
    edit(doc.child("main"));
    std::ostringstream out;
    doc.save(out, "\t");
    return out.str();
}

// Sets an attribute, adding it first when the node lacks it. On a null node pugixml ignores both
// steps, so a misspelt path leaves the document unchanged without any error.
void setAttr(pugi::xml_node n, const char* name, const char* value) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) a = n.append_attribute(name);
    a.set_value(value);
}

// Walks down to one level's node by name. A step that finds nothing gives a null node, and lookups
// on that give null again, so the result can be tested as a bool.
pugi::xml_node level(pugi::xml_node main, int world, int lev) {
    return main.child("Progress")
        .child(("world_" + std::to_string(world)).c_str())
        .child(("level_" + std::to_string(lev)).c_str());
}

TEST_F(ProfileStorage, TemplateHoldsEveryAttributeAndTwoWorldsWithTheirLevelFiles) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(shippedTemplate().c_str()));
    pugi::xml_node main = doc.child("main");
    // A save writes only attributes the template has, so one dropped from the template would
    // silently stop being stored.
    for (const char* a : {"Gold", "CountPlay", "ShowRate", "LevelGold", "Life", "Bones", "Wings", "TimePlay",
                          "TimeWait", "TimeWaitDayBonus", "FacebookConnect", "TotalPoints", "PlayMusic",
                          "PlaySound", "Vibration", "LeftRight"})
        EXPECT_TRUE(main.child("PlayerBonus").attribute(a)) << a;
    for (const char* a : {"ver", "FistRun", "UniqueId", "Lang"}) EXPECT_TRUE(main.child("Setting").attribute(a)) << a;
    // The nonzero value is what sends a new installation through the first run; the saved copy
    // holds 0 afterwards.
    EXPECT_NE(main.child("Setting").attribute("FistRun").as_int(), 0);

    // Expected level counts, indexed by w - 1.
    const int levels[] = {12, 8};
    for (int w = 1; w <= 2; ++w) {
        pugi::xml_node world = main.child("Progress").child(("world_" + std::to_string(w)).c_str());
        ASSERT_TRUE(world) << w;
        EXPECT_EQ(world.attribute("status").as_int(), 1);
        int count = 0;
        // Walks the children in order instead of looking names up, so a gap, a stray node or a
        // swapped pair fails the name check. The third child of world 2, for example, must be
        // level_3 with levels/w2_l03_line.xml.
        for (pugi::xml_node l = world.first_child(); l; l = l.next_sibling()) {
            ++count;
            char name[32], line[64], lib[64];
            std::snprintf(name, sizeof name, "level_%d", count);
            std::snprintf(line, sizeof line, "levels/w%d_l%02d_line.xml", w, count);
            std::snprintf(lib, sizeof lib, "levels/w%d_l%02d_lib.xml", w, count);
            EXPECT_STREQ(l.name(), name);
            EXPECT_EQ(l.attribute("status").as_int(), count == 1 ? 1 : 0) << name;
            for (const char* a : {"count_dead", "count_play", "best_points"}) EXPECT_TRUE(l.attribute(a)) << a;
            EXPECT_STREQ(l.attribute("levelpath").value(), line);
            EXPECT_STREQ(l.attribute("libpath").value(), lib);
        }
        EXPECT_EQ(count, levels[w - 1]);
    }
    EXPECT_FALSE(main.child("Progress").child("world_3"));
}

TEST_F(ProfileStorage, FirstRunWritesTheSavedCopyWithTheDeviceLanguage) {
    // Region suffix and letter case do not matter: fr_FR.UTF-8 gives 4 like fr, and ZH-cn gives 8
    // like zh. The codes nl, ko and pt and the empty string end at 0, the same number as en. The
    // last row, ja with 7, leaves the file that the later launch reads.
    const struct {
        const char* device;
        int lang;
    } cases[] = {
        {"en", 0}, {"zh", 8}, {"fr", 4}, {"it", 1}, {"de", 3},          {"es", 2},     {"ru", 6},
        {"nl", 0}, {"ko", 0}, {"pt", 0}, {"fr_FR.UTF-8", 4}, {"ZH-cn", 8}, {"", 0}, {"ja", 7},
    };
    for (const auto& c : cases) {
        // The file from the row before has FistRun 0, which would turn this row into an ordinary
        // launch.
        std::filesystem::remove(savedFile());
        cProfile::setDeviceLanguage(c.device);
        cProfile& p = openProfile();
        EXPECT_FALSE(TempDir::exists(savedFile())) << "nothing is written before the first run";
        EXPECT_TRUE(p.fistrun()) << c.device;
        EXPECT_TRUE(p.firstRunSession);
        EXPECT_EQ(p.Lang, c.lang) << c.device;
        pugi::xml_node setting = savedRoot().child("Setting");
        EXPECT_EQ(setting.attribute("FistRun").as_int(), 0);
        EXPECT_EQ(setting.attribute("Lang").as_int(), c.lang) << c.device;
    }
    // The gate is closed during the first run: "kivFirstRun" never reaches the bridge.
    EXPECT_TRUE(bridge.calls.empty());

    // The next launch is not a first run, and keeps the language.
    cProfile::setDeviceLanguage("fr");
    cProfile& again = openProfile();
    EXPECT_FALSE(again.fistrun());
    EXPECT_FALSE(again.firstRunSession);
    // The stored 7 from the ja row wins over the device's fr, which would have given 4.
    EXPECT_EQ(again.Lang, 7);
}

TEST_F(ProfileStorage, FirstRunClearsTheUniqueIdAndSendsItsEventThroughTheGate) {
    useTemplate(
        "<main><PlayerBonus Gold=\"3\"/><Setting ver=\"1\" FistRun=\"5\" UniqueId=\"abc\" Lang=\"2\"/></main>");
    // Nothing is saved yet, so abc and FistRun 5 come from this template; a first run does not
    // need the value to be exactly 1.
    cProfile& p = openProfile();
    EXPECT_EQ(p.UniqueId, "abc");
    p.analyticsEnabled = true;  // only to see the event; the game root opens the gate later
    EXPECT_TRUE(p.fistrun());
    EXPECT_EQ(p.UniqueId, "");
    EXPECT_STREQ(savedRoot().child("Setting").attribute("UniqueId").value(), "");
    ASSERT_EQ(bridge.eventNames(), std::vector<std::string>{"kivFirstRun"});
    EXPECT_EQ(bridge.calls[0].args[1], "ok");
}

TEST_F(ProfileStorage, NegativeLifeReadsAsZero) {
    writeSaved(editedTemplate(shippedTemplate(), [](pugi::xml_node m) {
        setAttr(m.child("PlayerBonus"), "Life", "-3");
        setAttr(m.child("Setting"), "FistRun", "0");
    }));
    // The copy keeps the template's version, so it is not replaced, and the -3 in it is raised to
    // 0 on reading.
    EXPECT_EQ(openProfile().Life, 0);
}

// The edit leaves ver alone, so it equals the template's, and that is the condition for taking the
// copy over whole, progress included.
TEST_F(ProfileStorage, SameVersionKeepsThePlayersCopyAsItIs) {
    writeSaved(editedTemplate(shippedTemplate(), [](pugi::xml_node m) {
        setAttr(m.child("PlayerBonus"), "Gold", "12");
        setAttr(m.child("PlayerBonus"), "TimeWait", "4321");
        setAttr(m.child("PlayerBonus"), "PlaySound", "false");
        setAttr(m.child("Setting"), "FistRun", "0");
        setAttr(m.child("Setting"), "Lang", "6");
        setAttr(level(m, 2, 3), "status", "2");
        setAttr(level(m, 2, 3), "best_points", "4444");
    }));
    cProfile& p = startProfile();
    EXPECT_FALSE(p.firstRunSession);
    EXPECT_EQ(p.Gold, 12);
    EXPECT_EQ(p.TimeWait, 4321);
    EXPECT_FALSE(p.PlaySound);
    EXPECT_TRUE(p.PlayMusic);
    EXPECT_EQ(p.Lang, 6);
    EXPECT_EQ(p.getLevelRecord(2, 3).attribute("best_points").as_int(), 4444);
}

TEST_F(ProfileStorage, VersionTwoKeepsCurrenciesCountersAndFirstWorldStatus) {
    writeSaved(editedTemplate(shippedTemplate(), [](pugi::xml_node m) {
        pugi::xml_node b = m.child("PlayerBonus");
        // The first eight values, Gold to TimePlay, are carried over by the migration; the last
        // five, TimeWait to PlayMusic, are not.
        const char* values[][2] = {{"Gold", "11"},        {"CountPlay", "22"},       {"ShowRate", "1"},
                                   {"LevelGold", "33"},   {"Life", "4"},             {"Bones", "5"},
                                   {"Wings", "6"},        {"TimePlay", "77"},        {"TimeWait", "1234"},
                                   {"TimeWaitDayBonus", "9"}, {"FacebookConnect", "1"}, {"TotalPoints", "555"},
                                   {"PlayMusic", "false"}};
        for (auto& v : values) setAttr(b, v[0], v[1]);
        pugi::xml_node s = m.child("Setting");
        setAttr(s, "ver", "2");
        setAttr(s, "FistRun", "0");
        setAttr(s, "Lang", "4");
        setAttr(s, "UniqueId", "xyz");
        // The world's own status is not carried over, unlike the statuses of its levels: it is
        // expected back at 1.
        setAttr(m.child("Progress").child("world_1"), "status", "2");
        // Level 1 of world 1 gets a status and three counters, so the expected row {1, 1, 2, 0}
        // shows the status surviving while deaths, plays and best points return to 0.
        setAttr(level(m, 1, 1), "status", "2");
        setAttr(level(m, 1, 1), "count_dead", "3");
        setAttr(level(m, 1, 1), "count_play", "4");
        setAttr(level(m, 1, 1), "best_points", "100");
        setAttr(level(m, 1, 2), "status", "2");
        setAttr(level(m, 1, 3), "status", "1");
        setAttr(level(m, 1, 3), "count_play", "8");
        // Levels the template does not have are dropped.
        pugi::xml_node w1 = m.child("Progress").child("world_1");
        // The template's world 1 ends at level 12, so 13 is the first number it lacks. The
        // appended nodes are empty, and setAttr creates their status.
        for (int k = 13; k <= 14; ++k) setAttr(w1.append_child(("level_" + std::to_string(k)).c_str()), "status", "2");
        // Nothing in world 2 is migrated: level 1 falls from 2 back to the template's 1, and level
        // 2 from 1 to 0.
        setAttr(level(m, 2, 1), "status", "2");
        setAttr(level(m, 2, 2), "status", "1");
        setAttr(level(m, 2, 2), "best_points", "500");
    }));

    // Stopping before fistrun shows the result of the migration alone.
    cProfile& p = openProfile();
    EXPECT_EQ(p.Gold, 11);
    EXPECT_EQ(p.CountPlay, 22);
    EXPECT_EQ(p.ShowRate, 1);
    EXPECT_EQ(p.LevelGold, 33);
    EXPECT_EQ(p.Life, 4);
    EXPECT_EQ(p.Bones, 5);
    EXPECT_EQ(p.Wings, 6);
    EXPECT_EQ(p.TimePlay, 77);
    // Everything else comes from the template.
    EXPECT_EQ(p.TimeWait, 0);
    EXPECT_EQ(p.TimeWaitDayBonus, 0);
    EXPECT_EQ(p.FacebookConnect, 0);
    EXPECT_EQ(p.TotalPoints, 0);
    EXPECT_TRUE(p.PlayMusic);
    EXPECT_EQ(p.ver, 3);
    EXPECT_EQ(p.Lang, 0);
    EXPECT_EQ(p.UniqueId, "");
    // The saved 0 is not kept, so a migrated player goes through the first run again.
    EXPECT_NE(p.FistRun, 0);

    // The migrated profile is written over the player's copy at once.
    pugi::xml_node main = savedRoot();
    // No save has been asked for yet, so this file was written by the version check itself.
    EXPECT_EQ(main.child("Setting").attribute("ver").as_int(), 3);
    EXPECT_EQ(main.child("PlayerBonus").attribute("Gold").as_int(), 11);
    EXPECT_EQ(main.child("PlayerBonus").attribute("Wings").as_int(), 6);
    EXPECT_EQ(main.child("Progress").child("world_1").attribute("status").as_int(), 1);
    const struct {
        int world, level, status, best;
    } expected[] = {{1, 1, 2, 0}, {1, 2, 2, 0}, {1, 3, 1, 0}, {1, 4, 0, 0}, {1, 12, 0, 0},
                    {2, 1, 1, 0}, {2, 2, 0, 0}};
    for (const auto& e : expected) {
        pugi::xml_node l = level(main, e.world, e.level);
        EXPECT_EQ(l.attribute("status").as_int(), e.status) << e.world << ":" << e.level;
        EXPECT_EQ(l.attribute("count_dead").as_int(), 0) << e.world << ":" << e.level;
        EXPECT_EQ(l.attribute("count_play").as_int(), 0) << e.world << ":" << e.level;
        EXPECT_EQ(l.attribute("best_points").as_int(), e.best) << e.world << ":" << e.level;
    }
    EXPECT_FALSE(level(main, 1, 13));

    // Its first run then follows, as on a new installation (the template's "FistRun").
    cProfile::setDeviceLanguage("de");
    // The first run takes the language from the device, de giving 3, and saves, but leaves the
    // migrated Gold in place.
    EXPECT_TRUE(p.fistrun());
    EXPECT_EQ(p.Lang, 3);
    EXPECT_EQ(savedRoot().child("PlayerBonus").attribute("Gold").as_int(), 11);
}

TEST_F(ProfileStorage, VersionTwoWithNegativeLifeMigratesZero) {
    writeSaved(editedTemplate(shippedTemplate(), [](pugi::xml_node m) {
        setAttr(m.child("Setting"), "ver", "2");
        setAttr(m.child("PlayerBonus"), "Life", "-2");
    }));
    EXPECT_EQ(openProfile().Life, 0);
    // The file holds 0 as well, so the negative number does not survive on disk to be met at the
    // next launch.
    EXPECT_EQ(savedRoot().child("PlayerBonus").attribute("Life").as_int(), 0);
}

TEST_F(ProfileStorage, OtherVersionsRestartFromTheTemplate) {
    // The versions tried are older, newer and negative; the null entry makes a file with no
    // Setting node at all.
    const char* versions[] = {"1", "0", "4", "-2", nullptr};
    for (const char* version : versions) {
        // Written anew for each version, because opening the profile replaces the file with the
        // template's values.
        writeSaved(editedTemplate(shippedTemplate(), [](pugi::xml_node m) {
            setAttr(m.child("PlayerBonus"), "Gold", "50");
            setAttr(m.child("PlayerBonus"), "Life", "7");
            setAttr(m.child("Setting"), "FistRun", "0");
            setAttr(level(m, 1, 2), "status", "2");
        }));
        // The version is patched into the file afterwards because editedTemplate takes a plain
        // function pointer, and a lambda capturing version would not convert to one.
        if (version) {
            std::string text = TempDir::read(savedFile());
            pugi::xml_document d;
            d.load_string(text.c_str());
            d.child("main").child("Setting").attribute("ver").set_value(version);
            d.save_file(savedFile().c_str());
        } else {
            std::string text = TempDir::read(savedFile());
            pugi::xml_document d;
            d.load_string(text.c_str());
            d.child("main").remove_child("Setting");
            d.save_file(savedFile().c_str());
        }
        cProfile& p = openProfile();
        const char* label = version ? version : "(none)";
        EXPECT_EQ(p.Gold, 0) << label;
        EXPECT_EQ(p.Life, 2) << label;
        EXPECT_EQ(p.ver, 3) << label;
        EXPECT_NE(p.FistRun, 0) << label;
        pugi::xml_node main = savedRoot();
        EXPECT_EQ(main.child("Setting").attribute("ver").as_int(), 3) << label;
        EXPECT_EQ(main.child("PlayerBonus").attribute("Gold").as_int(), 0) << label;
        EXPECT_EQ(level(main, 1, 2).attribute("status").as_int(), 0) << label;
    }
}

TEST_F(ProfileStorage, UnreadableSavedCopyIsKeptAsBadAndTheTemplateTakesOver) {
    // A real saved profile to damage.
    const std::string good = editedTemplate(shippedTemplate(), [](pugi::xml_node m) {
        setAttr(m.child("PlayerBonus"), "Gold", "77");
        setAttr(m.child("Setting"), "FistRun", "0");
    });
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    engine::Random::seed(7);
    std::string noise;
    for (int i = 0; i < 600; ++i) noise += static_cast<char>(engine::Random::randInt() & 0xff);
    // Saving this one as it is would write one more tab for every level of nesting.
    std::string nest;
    // One more tab per level adds up to 20000 * 20001 / 2, about 200 million tabs, for the opening
    // tags alone.
    for (int i = 0; i < 20000; ++i) nest += "<a>";
    for (int i = 0; i < 20000; ++i) nest += "</a>";
    std::string deep = good;
    // The nest goes in front of PlayerBonus with its tags balanced, so only its depth sets this
    // text apart from the good one.
    deep.insert(deep.find("<PlayerBonus"), nest);

    // The bytes are a std::string so that the 64 zeros and any zero in the noise keep their full
    // length. The first cut keeps two fifths of the text, and the second loses only the last three
    // characters. The row without main is well-formed XML with the wrong root, so parsing alone is
    // not enough to accept a copy.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() * 2 / 5)},
        {"truncated at the end", good.substr(0, good.size() - 3)},
        {"random", noise},
        {"empty", ""},
        {"zeros", std::string(64, '\0')},
        {"no main", "<?xml version=\"1.0\"?>\n<profile Gold=\"77\"/>\n"},
        {"text only", "hello"},
        {"nested 20000 deep", deep},
    };
    for (const auto& c : cases) {
        // Frees the plain .bad name; if it were taken, the copy would go to a numbered name and
        // the check below would read an older one.
        std::filesystem::remove(savedFile() + ".bad");
        writeSaved(c.bytes);
        bridge.calls.clear();
        cProfile& p = startProfile();
        EXPECT_EQ(p.Gold, 0) << c.name;
        EXPECT_EQ(p.Life, 2) << c.name;
        EXPECT_TRUE(p.firstRunSession) << c.name;
        ASSERT_TRUE(TempDir::exists(savedFile() + ".bad")) << c.name;
        // Byte equality shows that the damaged file was kept as raw data, not parsed and written
        // out again.
        EXPECT_EQ(TempDir::read(savedFile() + ".bad"), c.bytes) << c.name;
        // The new profile is whole again.
        pugi::xml_node main = savedRoot();
        EXPECT_EQ(main.child("Setting").attribute("ver").as_int(), 3) << c.name;
        // The first run has followed on the template's values, and its save left FistRun at 0.
        EXPECT_EQ(main.child("Setting").attribute("FistRun").as_int(), 0) << c.name;
    }

    // A good saved copy is never set aside, and an older .bad file stays as it was.
    writeSaved(good);
    std::filesystem::remove(savedFile() + ".bad");
    // The truncated rows were cut from this same text, so it was the damage and not the content
    // that set them aside.
    EXPECT_EQ(startProfile().Gold, 77);
    EXPECT_FALSE(TempDir::exists(savedFile() + ".bad"));
}

TEST_F(ProfileStorage, EveryBrokenCopyIsKeptAndNoneReplacesAnEarlierOne) {
    const std::string broken[] = {"<main", "garbage one", "<profile/>", "<main><x></main>"};
    // Each startProfile leaves a whole file behind, so every round breaks it afresh and adds one
    // kept copy.
    for (const std::string& bytes : broken) {
        writeSaved(bytes);
        startProfile();
    }
    // The first copy takes the plain name and later ones count up from 1, so the fourth ends in
    // .bad.3.
    EXPECT_EQ(TempDir::read(savedFile() + ".bad"), broken[0]);
    EXPECT_EQ(TempDir::read(savedFile() + ".bad.1"), broken[1]);
    EXPECT_EQ(TempDir::read(savedFile() + ".bad.2"), broken[2]);
    EXPECT_EQ(TempDir::read(savedFile() + ".bad.3"), broken[3]);
    EXPECT_EQ(savedRoot().child("Setting").attribute("FistRun").as_int(), 0);
}

TEST_F(ProfileStorage, ASavedCopyThatCannotBeReadIsNeitherSetAsideNorWrittenOver) {
    const std::string good = editedTemplate(shippedTemplate(), [](pugi::xml_node m) {
        setAttr(m.child("PlayerBonus"), "Gold", "55");
        setAttr(m.child("Setting"), "FistRun", "0");
    });
    // Reading /proc/self/mem from offset 0 fails with an I/O error, as an unreadable file
    // does; permissions only stop a user who is not root.
    const struct {
        const char* name;
        bool (*make)(const std::string& file, const std::string& bytes);
    } cases[] = {
        {"no read permission",
         [](const std::string& file, const std::string& bytes) {
             if (geteuid() == 0) return false;
             TempDir::writeFull(file, bytes);
             std::filesystem::permissions(file, std::filesystem::perms::owner_write);
             return true;
         }},
        {"read error",
         [](const std::string& file, const std::string&) {
             std::filesystem::create_symlink("/proc/self/mem", file);
             return true;
         }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(savedFile());
        // A row whose make returns false is skipped: root can read the file whatever its
        // permissions, so that case cannot be set up for root.
        if (!c.make(savedFile(), good)) continue;
        // The error counter is shared and may already be above zero, so only its growth is
        // checked.
        const int errorsBefore = engine::Diagnostics::errorCount();
        cProfile& p = startProfile();
        EXPECT_EQ(p.Gold, 0) << c.name;
        // Play goes on with the template's values, but this profile may not save, because the file
        // it could not read may still hold good progress.
        EXPECT_FALSE(p.savesAllowed()) << c.name;
        // An explicit save and a won level are both tried with a changed Gold, and neither may
        // replace the file or leave a temporary one.
        p.Gold = 9;
        p.saveProgress();
        p.WinLevel();
        EXPECT_GT(engine::Diagnostics::errorCount(), errorsBefore) << c.name;
        EXPECT_FALSE(TempDir::exists(savedFile() + ".bad")) << c.name;
        EXPECT_FALSE(TempDir::exists(savedFile() + ".tmp")) << c.name;
        EXPECT_TRUE(std::filesystem::is_symlink(savedFile()) || std::filesystem::is_regular_file(savedFile()))
            << c.name;
        // symlink_status looks at the link itself, so the /proc/self/mem row is left out and only
        // the permission row compares contents. Read permission has to be given back before the
        // file can be read.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(savedFile()))) {
            std::filesystem::permissions(savedFile(), std::filesystem::perms::owner_all);
            EXPECT_EQ(TempDir::read(savedFile()), good) << c.name;
        }
        closeProfile();
        // For the link row this removes the link, not what it points to.
        std::filesystem::remove(savedFile());
    }
}

TEST_F(ProfileStorage, BrokenTemplateNeverOverwritesThePlayersCopy) {
    const std::string good = editedTemplate(shippedTemplate(), [](pugi::xml_node m) {
        setAttr(m.child("PlayerBonus"), "Gold", "9");
        setAttr(m.child("Setting"), "FistRun", "0");
    });
    writeSaved(good);
    // This moves only the content root, so the copy saved above stays where it is.
    useTemplate("");  // the packaged template is empty
    cProfile& p = openProfile();
    p.saveProgress();
    // Comparing bytes instead of Gold also catches a rewrite that kept the values but changed the
    // layout.
    EXPECT_EQ(TempDir::read(savedFile()), good);
}

TEST_F(ProfileStorage, SaveWritesOnlyAttributesTheTemplateHas) {
    useTemplate(
        "<main><PlayerBonus Gold=\"1\" Life=\"2\" PlayMusic=\"1\" LeftRight=\"0\"/>"
        "<Setting ver=\"3\" FistRun=\"0\" UniqueId=\"u\"/></main>");
    cProfile& p = openProfile();
    // The template's 1 reads as true, whereas a save writes the words true and false.
    EXPECT_TRUE(p.PlayMusic);
    // This template has no TotalPoints or Lang attribute, so these two assignments change the
    // fields but must add nothing to the file.
    p.TotalPoints = 5;
    p.Lang = 4;
    p.Gold = 8;
    p.LeftRight = true;
    p.PlayMusic = false;
    p.saveProgress();
    pugi::xml_node main = savedRoot();
    pugi::xml_node bonus = main.child("PlayerBonus");
    EXPECT_STREQ(bonus.attribute("Gold").value(), "8");
    EXPECT_STREQ(bonus.attribute("PlayMusic").value(), "false");
    EXPECT_STREQ(bonus.attribute("LeftRight").value(), "true");
    EXPECT_FALSE(bonus.attribute("TotalPoints"));
    EXPECT_FALSE(main.child("Setting").attribute("Lang"));
    EXPECT_FALSE(main.child("Progress"));
}

TEST_F(ProfileStorage, SaveReplacesTheFileWholeOrNotAtAll) {
    cProfile& p = startProfile();
    // The first run has already saved once, so this shows that a completed save leaves no
    // temporary file behind.
    EXPECT_FALSE(TempDir::exists(savedFile() + ".tmp"));
    const std::string before = TempDir::read(savedFile());

    // The temporary file cannot be made: the saved profile stays as it was.
    std::filesystem::create_directory(savedFile() + ".tmp");
    p.Gold = 123;
    p.saveProgress();
    EXPECT_EQ(TempDir::read(savedFile()), before);

    std::filesystem::remove(savedFile() + ".tmp");
    // Gold is still 123 in memory after the failed save, so a plain retry is enough to store it.
    p.saveProgress();
    EXPECT_EQ(savedRoot().child("PlayerBonus").attribute("Gold").as_int(), 123);
    EXPECT_FALSE(TempDir::exists(savedFile() + ".tmp"));
}

TEST_F(ProfileStorage, WhateverIsLeftAtTheTemporaryNameNeitherBlocksNorHangsASave) {
    // Opening a pipe for writing normally waits for a reader, and writing through a link would
    // change its target, so a save must not simply open whatever has the temporary name.
    const struct {
        const char* name;
        void (*make)(const std::string& temp, const std::string& elsewhere);
    } cases[] = {
        {"stale file", [](const std::string& t, const std::string&) { TempDir::writeFull(t, "<main"); }},
        {"pipe", [](const std::string& t, const std::string&) { ASSERT_EQ(mkfifo(t.c_str(), 0600), 0); }},
        {"link elsewhere",
         [](const std::string& t, const std::string& e) { std::filesystem::create_symlink(e, t); }},
    };
    cProfile& p = startProfile();
    // Gold rises with each row, 101, 102, 103, so a save that did nothing would show up as the
    // previous row's number.
    int gold = 100;
    for (const auto& c : cases) {
        const std::string elsewhere = dir.file("elsewhere.txt");
        TempDir::writeFull(elsewhere, "untouched");
        c.make(savedFile() + ".tmp", elsewhere);
        p.Gold = ++gold;
        p.saveProgress();
        EXPECT_EQ(savedRoot().child("PlayerBonus").attribute("Gold").as_int(), gold) << c.name;
        EXPECT_FALSE(TempDir::exists(savedFile() + ".tmp")) << c.name;
        EXPECT_EQ(TempDir::read(elsewhere), "untouched") << c.name;
    }
}

TEST_F(ProfileStorage, AFailedSaveIsReportedWithTheFileAndTheReason) {
    cProfile& p = startProfile();
    // A directory cannot be opened as a file for writing, which makes the save fail whatever the
    // user's rights.
    std::filesystem::create_directory(savedFile() + ".tmp");
    const int before = engine::Diagnostics::errorCount();
    p.saveProgress();
    // One failed save adds exactly one error, so a failure is neither silent nor counted twice.
    EXPECT_EQ(engine::Diagnostics::errorCount(), before + 1);
    EXPECT_NE(p.getXMLSetting()->saveError().find("datag.xml.tmp"), std::string::npos);
    std::filesystem::remove(savedFile() + ".tmp");
    p.saveProgress();
    // A save that succeeds clears the earlier message, while the error count keeps its total.
    EXPECT_EQ(p.getXMLSetting()->saveError(), "");
    EXPECT_EQ(engine::Diagnostics::errorCount(), before + 1);
}

TEST_F(ProfileStorage, ScreenGeometryFollowsTheFrameSize) {
    // The frame is scaled to a height of 750, the width follows with its fraction cut off, and
    // extraWidth is the difference from 1334. For 1024x768 the scale is 768 / 750 = 1.024, giving
    // 1000 and -334; for 800x480 it is 0.64, giving 1250 and -84. For 2340x1080 the result just
    // below 1625 becomes 1624, hence 290.
    const struct {
        float w, h;
        int extraWidth, visibleWidth;
    } cases[] = {
        // 1080 / 750 is not exact in single precision: 2340 / 1.44 falls just short of 1625.
        {1334, 750, 0, 1334}, {2340, 1080, 290, 1624}, {1024, 768, -334, 1000},
        {800, 480, -84, 1250}, {2668, 1500, 0, 1334},
    };
    for (const auto& c : cases) {
        // The size must be set before the profile is made, because construction alone works out
        // the geometry; no other call follows before the checks.
        engine::Director::getInstance().setFrameSize(c.w, c.h);
        cProfile* p = new cProfile();
        EXPECT_EQ(p->extraHeight, 0) << c.w << "x" << c.h;
        EXPECT_EQ(p->visibleHeight, 750);
        EXPECT_EQ(p->extraWidth, c.extraWidth) << c.w << "x" << c.h;
        EXPECT_EQ(p->visibleWidth, c.visibleWidth) << c.w << "x" << c.h;
        EXPECT_EQ(p->maxLife, 2);
        EXPECT_EQ(p->adCountdown, 2);
        EXPECT_FALSE(p->analyticsEnabled);
        EXPECT_EQ(cSingleton<cProfile>::m_this, p);
        p->release();
        // Releasing the one reference destroys the profile and empties the singleton pointer, so
        // the next row starts without one.
        EXPECT_EQ(cSingleton<cProfile>::m_this, nullptr);
    }
}

}  // namespace
