#pragma once
// The screen shown when a level is won: level number, time, attempts and deaths, a short
// celebration clip, and the next-level, share and home buttons. At the end of a world a
// closing picture takes the next button's place. An interstitial ad is asked for once,
// a few seconds after the screen shows.
#include <string>

#include "audio/cMusic.h"
#include "widgets/cPicture.h"

class cButton;
class cAnimateClip;
class cXmlNode;

class cLevelCompleteMenu : public cPicture {
public:
    // Seconds the screen waits before asking for an interstitial.
    static constexpr float kAdDelay = 3.0f;
    static constexpr float kNextButtonDelay = 4.0f;
    static constexpr float kHomeButtonDelay = 5.0f;

    // Moves the board's scenery on while the screen is up (set by the game root).
    using BackgroundMover = void (*)(float dt);

    static cLevelCompleteMenu* create();  // autoreleased
    cLevelCompleteMenu();
    ~cLevelCompleteMenu() override;
    // Leaving the scene (the end of the game) gives back the parts kept in other layers.
    void onExit() override;

    // Reads the screen's file (top element "main"); false when it cannot be read.
    bool loadFromXML(const std::string& path);
    void ShowMenu();
    void HideMenu();
    void update(float dt) override;

    // " 1 min 15 sec" for 75 s, " 1 h 2 min 5 sec" for 3725 s (hours only from an hour on).
    static std::string formatLevelTime(int seconds, const std::string& hours = "h", const std::string& minutes = "min",
                                       const std::string& secondsUnit = "sec");

    void setBackgroundMover(BackgroundMover mover) { backgroundMover = mover; }

    cMusic screenMusic;
    cPicture* nextButton = nullptr;
    cPicture* shareButton = nullptr;
    cButton* homeButton = nullptr;
    cPicture* winPicture = nullptr;
    cPicture* stayPicture = nullptr;
    cPicture* levelText = nullptr;
    cPicture* timeText = nullptr;
    cPicture* attemptsText = nullptr;
    cPicture* deathsText = nullptr;
    cAnimateClip* clip = nullptr;
    bool adPending = false;
    float adDelay = 0.f;

private:
    // A picture loaded from the element `name` of `root`, added to `parent` (never null).
    cPicture* addPicture(cXmlNode* root, const char* name, engine::Node* parent);
    // "head value", the head in the player's language (string-table id `headId`).
    static void setResultText(cPicture* line, int headId, const std::string& head, int value);

    BackgroundMover backgroundMover = nullptr;
};
