#pragma once
// The screen shown when the egg died with no life left (the board is paused): a countdown to
// the lives refill, a rewarded video for lives while one is ready, a restart once lives are
// back, and a way out to the menus.
#include <string>

#include "audio/cMusic.h"
#include "widgets/cPicture.h"

class cButton;
class cText;

class cLifeEndedMenu : public cPicture {
public:
    // Global z-orders that put the screen above the board and everything else.
    static constexpr float kOverlayGlobalZ = 2020000.f;
    static constexpr float kTimerGlobalZ = 202000.f;
    // Seconds without a ready video after which the screen reports it.
    static constexpr float kNoVideoFirst = 5.f;
    static constexpr float kNoVideoSecond = 10.f;

    static cLifeEndedMenu* create();  // autoreleased
    cLifeEndedMenu();
    ~cLifeEndedMenu() override;

    // Reads the screen's file (top element "main"); false when it cannot be read.
    bool loadFromXML(const std::string& path);
    void ShowMenu();
    void HideMenu();
    void update(float dt) override;

    // "h:mm:ss" of a number of seconds: 3903 gives "1:05:03", 1799 gives "0:29:59".
    static std::string formatCountdown(int seconds);
    // Seconds left until the lives refill, from the profile's "TimeWait" and the clock.
    static long long secondsUntilRefill(int timeWait, long long now);

    // The watch button's "not available" overlay (its first sub-picture), or null.
    cPicture* watchOverlay() const;

    cMusic screenMusic;
    cButton* gotoMenuButton = nullptr;
    cButton* restartButton = nullptr;
    cButton* watchButton = nullptr;
    cText* timerText = nullptr;
    cText* goldText = nullptr;
    float openTime = 0.f;
    float tick = 0.f;
    bool noVideo5Due = false;
    bool noVideo10Due = false;

private:
    void updateVideoOffer();
    void updateEverySecond();
    void updateCountdown();
    void updateRestart();
};
