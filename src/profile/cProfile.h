#pragma once
// Everything the game remembers about the player, kept in "datag.xml" (the shipped template
// under xml/, the player's copy in the writable folder), plus the values that only live while
// the game runs: current world and level, this level's stock, deaths, points and time, and
// the screen geometry.
//
// The file is a fixed tree: the game never adds an element or an attribute, and writing an
// attribute that the template lacks writes nothing.
#include <pugixml.hpp>
#include <string>

#include "core/cSingleton.h"
#include "engine/Layer.h"

class cXml;

class cProfile : public engine::Layer, public cSingleton<cProfile> {
public:
    static cProfile* create();  // autoreleased
    cProfile();
    ~cProfile() override;

    // --- storage ---
    // Chooses and loads the profile document: the player's copy when its version matches the
    // template's, otherwise the template with the migrated values of the player's copy.
    // A saved copy that does not parse, or lacks "main", is kept as "datag.xml.bad".
    void ChkVersion(const std::string& path);
    void loadProgress();
    void saveProgress();
    void loadProgressFromOld(cXml* old, int version);
    // First-run handling; true when this launch is the installation's first run.
    bool fistrun();
    cXml* getXMLSetting() { return document; }

    // The device language ("en", "fr", "zh_CN", ...), set by the application at start-up.
    static void setDeviceLanguage(const std::string& code);
    static const std::string& getDeviceLanguage();
    // "Lang" index of a device language code: en 0, it 1, es 2, de 3, fr 4, ru 6, ja 7, zh 8,
    // anything else 0.
    static int langIndexForCode(const std::string& code);

    // --- progression ---
    void updateLifeFromeTime();
    void minusLife();
    void pluslife(int n);
    void plusGold(int n);
    void plusBone(int n);
    void plusWings(int n);
    void StartLevel();
    void WinLevel();
    bool NextLevel();
    bool OpenNextLevel();
    void WorldCompleate();
    bool isEndWorld();

    void setMusicPlay(bool on);
    void setSoundPlay(bool on);
    void setVibration(bool on);
    void setLeftRight(bool on);
    bool isMusicPlayEnable() const { return PlayMusic; }
    bool isSoundPlayEnable() const { return PlaySound; }
    bool isVibrationEnable() const { return Vibration; }
    bool isLeftRightEnable() const { return LeftRight; }

    // --- analytics ---
    // Sends an event to the analytics bridge, only while `analyticsEnabled` is set.
    void SendStatistic(const std::string& name, const std::string& value);
    // The level key of events: the level number in world 1, "world_level" in other worlds.
    static std::string levelKey(int world, int level);
    std::string getLevelKey() const { return levelKey(curWorld, curLevel); }

    // --- progress tree ---
    // "main" / "Progress" / "world_<world>" and its "level_<level>"; empty when missing.
    pugi::xml_node getWorldRecord(int world);
    pugi::xml_node getLevelRecord(int world, int level);

    // --- persistent values ("PlayerBonus") ---
    int Gold = 0;
    int CountPlay = 0;
    int ShowRate = 0;
    int LevelGold = 0;
    int Life = 0;
    int Bones = 0;
    int Wings = 0;
    int TimePlay = 0;
    int TimeWait = 0;
    int TimeWaitDayBonus = 0;
    int FacebookConnect = 0;
    int TotalPoints = 0;
    bool PlayMusic = false;
    bool PlaySound = false;
    bool Vibration = false;
    bool LeftRight = false;
    // --- persistent values ("Setting") ---
    int ver = 0;
    int FistRun = 0;
    std::string UniqueId;
    int Lang = 0;

    // --- runtime values ---
    int maxLife = 2;
    int curWorld = 0;
    int curLevel = 0;
    int levelBones = 0;
    int levelWings = 0;
    int levelDeaths = 0;
    int levelStartTime = 0;
    int levelTime = 0;
    int levelCountPlay = 0;
    int levelBestPoints = 0;
    int levelPoints = 0;
    bool newBest = false;
    std::string levelPath;
    std::string libPath;
    std::string levelTimeText;
    bool hardMode = false;
    int adCountdown = 2;
    bool firstRunSession = false;
    bool analyticsEnabled = false;
    int extraHeight = 0;
    int visibleHeight = 0;
    int extraWidth = 0;
    int visibleWidth = 0;

    // Most bones (and most wings) the player can hold during a level.
    static constexpr int kMaxLevelStock = 10;
    // Seconds after the last life lost before the lives refill (31 minutes).
    static constexpr unsigned kRefillSeconds = 1860;
    // Broken saved copies kept side by side ("datag.xml.bad", "datag.xml.bad.1", ...); an
    // earlier one is never replaced.
    static constexpr int kMaxBadCopies = 100;

    // False when this run must not write the profile: the player's copy exists but cannot be
    // read, or a broken copy could not be set aside. Writing would destroy the player's data.
    bool savesAllowed() const { return !savesBlocked; }

private:
    void refillLives();
    void saveDocument();
    // The record changes of OpenNextLevel and WorldCompleate, without saving: 0 no next level,
    // 1 next level already open, 2 next level opened now; true when the world was completed.
    int openNextLevelRecord();
    bool completeWorldRecord();
    static int now();
    // Keeps a saved copy that does not parse, or lacks "main", as "<file>.bad" (or the first
    // free "<file>.bad.N") so that the template can take over without destroying the player's
    // data; false when it could not be kept.
    static bool setAsideBadCopy(const cXml& copy);

    cXml* document = nullptr;
    bool savesBlocked = false;
};
