/*
 * Holds the player's progress in fields and in an XML tree, and moves it between them and the
 * disk. ChkVersion() chooses the saved copy or the template as the tree and fills the fields;
 * saveProgress() puts the fields back into the tree and writes it out. Level and world records are
 * read and changed in the tree itself. StartLevel() takes working copies of the stock and the
 * level's record, play changes those, and WinLevel() scores the level and stores them. Disk writes
 * go through saveDocument(), which does nothing while savesBlocked is set.
 */
#include "profile/cProfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "data/cKivConvert.h"
#include "core/cPlatformBridge.h"
#include "data/cXml.h"
#include "data/cXmlNode.h"
#include "engine/Clock.h"
#include "engine/Diagnostics.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace {

// A static inside the function exists from its first use, so the language can be set before any
// profile is created.
std::string& deviceLanguage() {
    static std::string code = "en";
    return code;
}

std::string num(int v) { return cKivConvert::convert_int_to_txt_string(v); }

// Readers: an absent attribute (or element) reads as 0, false or the empty text.
int readInt(pugi::xml_node n, const char* name) {
    cXmlNode w(n);
    int v = 0;
    w.getAtribute(v, name);
    return v;
}

bool readBool(pugi::xml_node n, const char* name) {
    cXmlNode w(n);
    bool v = false;
    w.getAtribute(v, name);
    return v;
}

std::string readText(pugi::xml_node n, const char* name) {
    cXmlNode w(n);
    std::string v;
    w.getAtribute(v, name);
    return v;
}

// Writers: only attributes that exist are written; the tree never grows.
void writeInt(pugi::xml_node n, const char* name, int v) {
    if (pugi::xml_attribute a = n.attribute(name)) a.set_value(num(v).c_str());
}

void writeBool(pugi::xml_node n, const char* name, bool v) {
    if (pugi::xml_attribute a = n.attribute(name)) a.set_value(v ? "true" : "false");
}

void writeText(pugi::xml_node n, const char* name, const std::string& v) {
    if (pugi::xml_attribute a = n.attribute(name)) a.set_value(v.c_str());
}

// A document without the element or attribute counts as version 0.
int versionOf(cXml* doc) { return readInt(doc->getElement("main").child("Setting"), "ver"); }

// Stops at the ends of the int range instead of wrapping: 2147483647 plus 1, summed in 64 bits by
// add(), stays 2147483647.
int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Counters read from the file may hold any 32-bit value: they stop at the ends of the range.
int add(int a, int64_t b) { return clampToInt(int64_t(a) + b); }

}  // namespace

cProfile* cProfile::create() {
    cProfile* p = new cProfile();
    p->autorelease();
    return p;
}

cProfile::cProfile() {
    // The services' analytics events pass through the profile that is current.
    cPlatformBridge::setEventSender([](const std::string& name, const std::string& value) {
        // The callback captures no profile but looks m_this up at each event; an event that
        // arrives while it is null is dropped.
        if (cProfile* p = m_this) p->SendStatistic(name, value);
    });
    // Screen geometry in design units: the design height fills the screen, the width follows.
    engine::Size frame = engine::Director::getInstance().getFrameSize();
    float w = frame.width, h = frame.height;
    float s = h / 750.f;
    // A 3000x1500 frame has scale 2 and is 1500 units wide, so extraWidth is 166 and visibleWidth
    // 1500. A narrower 2000x1500 frame gives an extraWidth of -334. A frame without height would
    // divide by zero, so the extras are then left as they are.
    if (s > 0.f) {
        extraHeight = static_cast<int>(h / s - 750.f);
        extraWidth = static_cast<int>(w / s - 1334.f);
    }
    visibleHeight = extraHeight + 750;
    visibleWidth = extraWidth + 1334;
}

cProfile::~cProfile() { delete document; }

void cProfile::setDeviceLanguage(const std::string& code) { deviceLanguage() = code; }

const std::string& cProfile::getDeviceLanguage() { return deviceLanguage(); }

// Cuts the name at the first separator and lowers ASCII letters by hand, so the C locale plays no
// part: "FR_ca" becomes "fr" and gives 4. A code that is not in the table gives 0, the index of
// English.
int cProfile::langIndexForCode(const std::string& code) {
    // The language part of a locale name: "fr", "fr_FR", "fr-FR", "fr_FR.UTF-8".
    std::string lang;
    for (char c : code) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        lang += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    static const struct {
        const char* code;
        int index;
    } table[] = {{"en", 0}, {"zh", 8}, {"fr", 4}, {"it", 1}, {"de", 3},
                 {"es", 2}, {"ru", 6}, {"ja", 7}, {"nl", 0}, {"ko", 0}};
    for (const auto& e : table)
        if (lang == e.code) return e.index;
    return 0;
}

int cProfile::now() {
    // Whole seconds since 1970, kept in 32 bits like the file's "TimeWait".
    return static_cast<int>(static_cast<uint32_t>(engine::Clock::now()));
}

// ---------------------------------------------------------------------------------------
// Storage

bool cProfile::setAsideBadCopy(const cXml& copy) {
    // Looks for the first free name and moves the damaged file there, or copies it when it cannot
    // be moved. False means that no copy was secured, and ChkVersion() then blocks saving so that
    // the damaged file is not overwritten.
    const std::string file = copy.savedCopyPath();
    for (int n = 0; n < kMaxBadCopies; ++n) {
        // The names run "x.bad", "x.bad.1", "x.bad.2" and so on, below kMaxBadCopies.
        const std::string bad = file + ".bad" + (n ? "." + num(n) : std::string());
        struct stat st;
        // lstat also sees a dangling link as a taken name, and an error other than "no such file"
        // counts as taken as well, so an earlier copy is not replaced.
        if (::lstat(bad.c_str(), &st) == 0 || errno != ENOENT) continue;
        if (std::rename(file.c_str(), bad.c_str()) == 0) {
            engine::Diagnostics::notice(file + ": the saved profile is damaged; kept as " + bad +
                                       ", starting from the template");
            return true;
        }
        // Renaming failed: keep a copy of the bytes instead.
        std::vector<uint8_t> bytes;
        if (!engine::FileUtils::getInstance().getDataFromFile(file, bytes)) break;
        // The "x" mode makes the open fail if the name has come into being since the lstat above.
        std::FILE* f = std::fopen(bad.c_str(), "wbx");
        if (!f) break;
        bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // Buffered bytes may only reach the disk on closing, so a full disk can show up here
        // first.
        if (std::fclose(f) != 0) ok = false;
        if (!ok) break;
        engine::Diagnostics::notice(file + ": the saved profile is damaged; copied to " + bad +
                                   ", starting from the template");
        return true;
    }
    engine::Diagnostics::error(file + ": the saved profile is damaged and cannot be set aside; "
                               "progress of this run will not be saved");
    return false;
}

// Equal versions keep the saved tree as it is. Otherwise the template becomes the tree and the old
// values are carried into it. Either way one of the two becomes document, owned by the profile,
// and the other is deleted.
void cProfile::ChkVersion(const std::string& path) {
    cXml* templ = cXml::open(path, true);
    cXml* saved = cXml::open(path, false);
    savesBlocked = false;
    if (saved->isSavedCopy() && !saved->readError().empty()) {
        // The player's copy is there but cannot be read (permissions, an I/O error): it is
        // neither set aside nor written over; this run plays from the template.
        engine::Diagnostics::error(saved->savedCopyPath() + ": cannot read the saved profile (" +
                                   saved->readError() + "); progress of this run will not be saved");
        savesBlocked = true;
        delete saved;
        // With the template on both sides the versions match below, and the fields load the
        // template's values.
        saved = cXml::open(path, true);
    } else if (saved->isSavedCopy() && (!saved->isParsed() || !saved->getElement("main"))) {
        if (!setAsideBadCopy(*saved)) savesBlocked = true;
        delete saved;
        saved = cXml::open(path, true);
    }

    // Nodes taken from the previous tree die with it, so records must be fetched again after this
    // call.
    delete document;
    const int templVersion = versionOf(templ);
    const int savedVersion = versionOf(saved);
    // Any difference leads to the conversion, also a saved file newer than the template.
    // loadProgressFromOld() takes values only from version 2, so other versions start from the
    // template's values.
    if (templVersion == savedVersion) {
        document = saved;
        delete templ;
        loadProgress();
    } else {
        document = templ;
        // The order matters: the template fills every field first, then the old file replaces
        // those it carries over. ver keeps the template's number, so once saved the versions match
        // on the next start.
        loadProgress();
        loadProgressFromOld(saved, savedVersion);
        saveProgress();
        delete saved;
    }
}

void cProfile::loadProgress() {
    if (!document) return;
    pugi::xml_node main = document->getElement("main");
    pugi::xml_node bonus = main.child("PlayerBonus");
    Gold = readInt(bonus, "Gold");
    CountPlay = readInt(bonus, "CountPlay");
    ShowRate = readInt(bonus, "ShowRate");
    LevelGold = readInt(bonus, "LevelGold");
    Life = readInt(bonus, "Life");
    // minusLife() does not stop at 0, so the file may hold a negative count; it is read as no
    // lives.
    if (Life < 0) Life = 0;
    Bones = readInt(bonus, "Bones");
    Wings = readInt(bonus, "Wings");
    TimePlay = readInt(bonus, "TimePlay");
    TimeWait = readInt(bonus, "TimeWait");
    TimeWaitDayBonus = readInt(bonus, "TimeWaitDayBonus");
    FacebookConnect = readInt(bonus, "FacebookConnect");
    TotalPoints = readInt(bonus, "TotalPoints");
    PlayMusic = readBool(bonus, "PlayMusic");
    PlaySound = readBool(bonus, "PlaySound");
    Vibration = readBool(bonus, "Vibration");
    LeftRight = readBool(bonus, "LeftRight");

    pugi::xml_node setting = main.child("Setting");
    ver = readInt(setting, "ver");
    FistRun = readInt(setting, "FistRun");
    UniqueId = readText(setting, "UniqueId");
    Lang = readInt(setting, "Lang");
}

void cProfile::saveProgress() {
    if (!document) return;
    pugi::xml_node main = document->getElement("main");
    pugi::xml_node bonus = main.child("PlayerBonus");
    writeInt(bonus, "Gold", Gold);
    writeInt(bonus, "CountPlay", CountPlay);
    writeInt(bonus, "ShowRate", ShowRate);
    writeInt(bonus, "LevelGold", LevelGold);
    writeInt(bonus, "Life", Life);
    writeInt(bonus, "Bones", Bones);
    writeInt(bonus, "Wings", Wings);
    writeInt(bonus, "TimePlay", TimePlay);
    writeInt(bonus, "TimeWait", TimeWait);
    writeInt(bonus, "TimeWaitDayBonus", TimeWaitDayBonus);
    writeInt(bonus, "FacebookConnect", FacebookConnect);
    writeInt(bonus, "TotalPoints", TotalPoints);
    writeBool(bonus, "PlayMusic", PlayMusic);
    writeBool(bonus, "PlaySound", PlaySound);
    writeBool(bonus, "Vibration", Vibration);
    writeBool(bonus, "LeftRight", LeftRight);

    pugi::xml_node setting = main.child("Setting");
    writeInt(setting, "ver", ver);
    writeInt(setting, "FistRun", FistRun);
    writeText(setting, "UniqueId", UniqueId);
    writeInt(setting, "Lang", Lang);
    // Changes made directly to level and world records are already in the tree and go to disk with
    // this save.
    saveDocument();
}

void cProfile::saveDocument() {
    // A document without "main" (a missing or broken template) is never written over the
    // player's copy. A failed save is reported; the next one writes the whole file again.
    if (!document || !document->getElement("main") || savesBlocked) return;
    if (!document->save())
        engine::Diagnostics::error("cannot save the profile: " + document->saveError());
}

// Expects document to be the new template, already loaded. Settings, sound switches, TimeWait and
// TotalPoints are not copied and keep the template's values.
void cProfile::loadProgressFromOld(cXml* old, int version) {
    if (!old || version != 2) return;
    pugi::xml_node oldMain = old->getElement("main");
    pugi::xml_node bonus = oldMain.child("PlayerBonus");
    Gold = readInt(bonus, "Gold");
    CountPlay = readInt(bonus, "CountPlay");
    ShowRate = readInt(bonus, "ShowRate");
    LevelGold = readInt(bonus, "LevelGold");
    Life = readInt(bonus, "Life");
    if (Life < 0) Life = 0;
    Bones = readInt(bonus, "Bones");
    Wings = readInt(bonus, "Wings");
    TimePlay = readInt(bonus, "TimePlay");

    // Only the first world's level states carry over, with zero deaths and plays.
    pugi::xml_node oldWorld = oldMain.child("Progress").child("world_1");
    pugi::xml_node world = getWorldRecord(1);
    int k = 0;
    for (pugi::xml_node level = oldWorld.first_child(); level; level = level.next_sibling()) {
        if (level.type() != pugi::node_element) continue;
        // Levels are numbered by their position among the elements, not by name, and a locked one
        // still takes its number: statuses 2, 0, 1 write to level_1 and level_3.
        ++k;
        int status = readInt(level, "status");
        if (status <= 0) continue;
        // If the template lacks this level the node is empty and the writes below do nothing.
        pugi::xml_node target = world.child(("level_" + num(k)).c_str());
        writeInt(target, "count_dead", 0);
        writeInt(target, "count_play", 0);
        writeInt(target, "status", status);
    }
}

// A non-zero FistRun means the first run is still to come. It is cleared and saved before the
// event is sent, so a later start takes the early return.
bool cProfile::fistrun() {
    if (FistRun == 0) {
        firstRunSession = false;
        return false;
    }
    UniqueId.clear();
    firstRunSession = true;
    Lang = langIndexForCode(getDeviceLanguage());
    FistRun = 0;
    saveProgress();
    SendStatistic("kivFirstRun", "ok");
    return true;
}

// ---------------------------------------------------------------------------------------
// Progress tree

pugi::xml_node cProfile::getWorldRecord(int world) {
    if (!document) return pugi::xml_node();
    return document->getElement("main").child("Progress").child(("world_" + num(world)).c_str());
}

// A missing world or level gives an empty node, which reads as 0 or empty text and ignores writes,
// so callers can use the result unchecked.
pugi::xml_node cProfile::getLevelRecord(int world, int level) {
    return getWorldRecord(world).child(("level_" + num(level)).c_str());
}

// Level 5 of world 1 is "5", and level 5 of world 2 is "2_5".
std::string cProfile::levelKey(int world, int level) {
    return world == 1 ? num(level) : num(world) + "_" + num(level);
}

// ---------------------------------------------------------------------------------------
// Lives, gold and stock

void cProfile::refillLives() {
    if (Life >= maxLife) return;
    // Unsigned, so a clock set back before "TimeWait" gives a huge difference and refills.
    uint32_t waited = static_cast<uint32_t>(now()) - static_cast<uint32_t>(TimeWait);
    // The wait counts from the last life lost, since minusLife() stamps TimeWait each time. Once
    // it is over all lives come back together, not one per interval.
    if (waited < kRefillSeconds) return;
    Life = maxLife;
    saveProgress();
}

void cProfile::updateLifeFromeTime() { refillLives(); }

void cProfile::minusLife() {
    TimeWait = now();
    Life = add(Life, -1);
    levelDeaths = add(levelDeaths, 1);
    // Saved at once, so quitting after a death does not bring the life back. levelDeaths reaches
    // the file only through WinLevel().
    saveProgress();
}

// Neither capped at maxLife nor saved here; the new count reaches the file with the next
// saveProgress().
void cProfile::pluslife(int n) { Life = add(Life, n); }

void cProfile::plusGold(int n) { LevelGold = add(LevelGold, n); }

void cProfile::plusBone(int n) {
    // Only the level's working count changes; Bones takes it over in WinLevel(), so a level left
    // unfinished does not alter the stored stock.
    levelBones = add(levelBones, n);
    if (levelBones > kMaxLevelStock) levelBones = kMaxLevelStock;
}

void cProfile::plusWings(int n) {
    levelWings = add(levelWings, n);
    if (levelWings > kMaxLevelStock) levelWings = kMaxLevelStock;
}

// ---------------------------------------------------------------------------------------
// Levels

void cProfile::StartLevel() {
    // Lives are refilled before anything else, so the level starts with the count that is due by
    // now.
    refillLives();
    levelDeaths = 0;
    levelBones = Bones;
    levelWings = Wings;
    SendStatistic("LevelStart_" + getLevelKey(), "1");

    pugi::xml_node record = getLevelRecord(curWorld, curLevel);
    // The best score and play count are held in fields until the win; WinLevel() compares and
    // writes these, so it relies on this call having run for the same level.
    levelBestPoints = readInt(record, "best_points");
    levelCountPlay = readInt(record, "count_play");
    levelPath = readText(record, "levelpath");
    libPath = readText(record, "libpath");

    // The play count reaches the file only when the level is won.
    levelStartTime = now();
    levelCountPlay = add(levelCountPlay, 1);
}

void cProfile::WinLevel() {
    SendStatistic("LevelEnd_" + getLevelKey(), "1");
    SendStatistic("All_LevelEnd_" + num(curLevel), "1");

    levelTime = clampToInt(int64_t(now()) - levelStartTime);
    const int64_t timePart = 10000 - int64_t(levelTime);
    // One death, 12 gold and 95 seconds give 10000 / 2 + 1200 + 9905 = 16105. From 10000 seconds
    // on the time part is 0 and takes nothing away. The sum is made in 64 bits because the gold
    // times 100 may not fit an int.
    levelPoints = clampToInt(10000 / (int64_t(levelDeaths) + 1) + int64_t(LevelGold) * 100 +
                             (timePart > 0 ? timePart : 0));
    // An equal score is not a new best.
    newBest = levelBestPoints < levelPoints;

    pugi::xml_node record = getLevelRecord(curWorld, curLevel);
    // The deaths of this win replace the stored number even when the score is no best.
    writeInt(record, "count_dead", levelDeaths);
    if (newBest) {
        writeInt(record, "best_points", levelPoints);
        levelBestPoints = levelPoints;
    }
    writeInt(record, "count_play", levelCountPlay);
    writeInt(record, "status", 2);

    // The win, the next level opened (or the world completed) and the stock reach the disk
    // in one save: a crash in between never leaves the level won and the next one locked.
    if (!openNextLevelRecord()) completeWorldRecord();

    Bones = levelBones;
    Wings = levelWings;
    saveProgress();
}

// Returns 0 when there is no next level, 1 when it needs no change, and 2 when it was just opened
// in the tree, which the caller must then save.
int cProfile::openNextLevelRecord() {
    pugi::xml_node next = getLevelRecord(curWorld, curLevel + 1);
    if (!next) return 0;
    // A missing status also reads as 0, but writeInt() would not add it; without the attribute
    // check this would report an opening that changed nothing.
    if (readInt(next, "status") == 0 && next.attribute("status")) {
        writeInt(next, "status", 1);
        return 2;
    }
    return 1;
}

bool cProfile::OpenNextLevel() {
    const int r = openNextLevelRecord();
    // saveDocument() writes the tree as it stands, without first copying in fields that are not
    // yet saved.
    if (r == 2) saveDocument();
    return r != 0;
}

bool cProfile::completeWorldRecord() {
    pugi::xml_node world = getWorldRecord(curWorld);
    // Only a world with status 1 moves to 2, so a repeated call changes nothing and
    // WorldCompleate() does not save again.
    if (readInt(world, "status") != 1) return false;
    writeInt(world, "status", 2);
    return true;
}

void cProfile::WorldCompleate() {
    if (completeWorldRecord()) saveDocument();
}

// The world ends at the first missing number, so its level records must be numbered without gaps.
bool cProfile::isEndWorld() { return !getLevelRecord(curWorld, curLevel + 1); }

bool cProfile::NextLevel() {
    SendStatistic("LevelStart_" + getLevelKey(), "1");
    // On the last level curLevel stays as it is. Otherwise the next level starts whatever its
    // status; opening it is the work of WinLevel() or OpenNextLevel().
    if (isEndWorld()) return false;
    curLevel += 1;
    StartLevel();
    return true;
}

// ---------------------------------------------------------------------------------------
// Settings

void cProfile::setMusicPlay(bool on) {
    // Like the other switches below, this saves the whole profile at once, so changed fields such
    // as Life and LevelGold go to disk with it.
    PlayMusic = on;
    saveProgress();
}

void cProfile::setSoundPlay(bool on) {
    PlaySound = on;
    saveProgress();
}

void cProfile::setVibration(bool on) {
    Vibration = on;
    saveProgress();
}

void cProfile::setLeftRight(bool on) {
    LeftRight = on;
    saveProgress();
}

// ---------------------------------------------------------------------------------------
// Analytics

void cProfile::SendStatistic(const std::string& name, const std::string& value) {
    // With analytics off the platform bridge is not touched at all.
    if (!analyticsEnabled) return;
    // The signature names a Java method that takes two strings and returns nothing; it must stay
    // in step with the argument list.
    cPlatformBridge::get()->callStaticVoid("KivFireBase", "send_event",
                                           "(Ljava/lang/String;Ljava/lang/String;)V", {name, value});
}
