/*
 * Runs the screen for a player without lives. While it is visible, each frame matches the watch
 * button to the state of the video ads, and about once a second the countdown and then the restart
 * button are refreshed from the profile. The countdown step also lets the profile refill lives, so
 * the restart step after it already sees the new number. loadFromXML must come before ShowMenu and
 * update, which use the widgets it creates.
 */
#include "menus/cLifeEndedMenu.h"

#include <cstdint>

#include "widgets/SpriteUV.h"
#include "services/cAdsControl.h"
#include "widgets/cButton.h"
#include "data/cKivConvert.h"
#include "menus/cMenuFile.h"
#include "menus/cMenuLayers.h"
#include "widgets/cPathLabelTTF.h"
#include "profile/cProfile.h"
#include "widgets/cText.h"
#include "data/cXmlNode.h"
#include "engine/Clock.h"
#include "engine/LabelBMFont.h"

namespace {

// This and the next test are not opposites: a picture still waiting to appear passes neither.
bool isHidden(const cPicture* p) { return p->showState == ShowStateHidden && !p->isVisible(); }
bool isShownOrShowing(const cPicture* p) {
    return p->isVisible() && (p->showState == ShowStateShowing || p->showState == ShowStateJelly ||
                              p->showState == ShowStateShown);
}

std::string twoDigits(long long v) {
    std::string s = cKivConvert::convert_int_to_txt_string(int(v));
    return v < 10 ? "0" + s : s;
}

void setLabelsGlobalZ(cText* text, float z) {
    if (!text) return;
    if (text->ttfLabel) text->ttfLabel->setGlobalZOrder(z);
    if (text->fntLabel) text->fntLabel->setGlobalZOrder(z);
}

}  // namespace

cLifeEndedMenu* cLifeEndedMenu::create() {
    cLifeEndedMenu* m = new cLifeEndedMenu();
    m->autorelease();
    return m;
}

cLifeEndedMenu::cLifeEndedMenu() = default;
cLifeEndedMenu::~cLifeEndedMenu() = default;

bool cLifeEndedMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    cXmlNode* main = file.main();

    int vw = 0, vh = 0;
    cMenuLayers::visibleSize(vw, vh);

    cPicture::loadXML(main, false);
    // The panel's slide is given for the lower half; it comes to rest mid-screen.
    showBeginPos.y += float(vh / 2);
    // Both ends move by the same whole number, 375 for a height of 750, so the slide keeps its
    // length and direction.
    showEndPos.y += float(vh / 2);
    computeShowSpeeds();

    if (XmlNodePtr m = file.element("Music")) screenMusic.loadXML(m.get());

    engine::Node* buttonParent = sprite ? static_cast<engine::Node*>(sprite) : this;
    struct Slot {
        const char* name;
        cButton** field;
    };
    const Slot slots[] = {{"bGotoMenu", &gotoMenuButton}, {"bWatchAds", &watchButton}, {"bRestartLevel", &restartButton}};
    for (const Slot& s : slots) {
        // The button is created even when its element is missing, so all three fields are set once
        // loading ends, whatever the file holds.
        cButton* b = cButton::create();
        if (XmlNodePtr e = file.element(s.name)) b->loadXML(e.get());
        buttonParent->addChild(b);
        b->hideNowPicture();
        *s.field = b;
    }
    if (cPicture* overlay = watchOverlay()) {
        overlay->setGlobalZOrder(kOverlayGlobalZ);
        if (overlay->sprite) overlay->sprite->setGlobalZOrder(kOverlayGlobalZ);
    }

    timerText = cText::create();
    if (XmlNodePtr t = file.element("tTime")) timerText->loadXML(t.get());
    addChild(timerText);
    setLabelsGlobalZ(timerText, kTimerGlobalZ);

    goldText = cText::create();
    if (XmlNodePtr g = file.element("tGold")) goldText->loadXML(g.get());
    addChild(goldText);
    // Reports only whether "main" was found; the widgets exist in either case.
    return main != nullptr;
}

cPicture* cLifeEndedMenu::watchOverlay() const {
    return watchButton && !watchButton->pictures.empty() ? watchButton->pictures.front() : nullptr;
}

std::string cLifeEndedMenu::formatCountdown(int r) {
    if (r < 0) r = 0;
    // For 3903, h is 1; 3903 / 60 = 65 whole minutes less 60 leaves m = 5; 3903 - 3600 - 300
    // leaves s = 3. Hours are not padded, the other two are.
    const long long h = r / 3600;
    const long long m = r / 60 - 60 * h;
    const long long s = r - 3600 * h - 60 * m;
    return cKivConvert::convert_int_to_txt_string(int(h)) + ":" + twoDigits(m) + ":" + twoDigits(s);
}

long long cLifeEndedMenu::secondsUntilRefill(int timeWait, long long now) {
    // The clock is kept in 32 bits like the saved "TimeWait".
    const long long now32 = static_cast<long long>(static_cast<uint32_t>(now));
    // A TimeWait 100 seconds behind the clock leaves kRefillSeconds - 100. Zero or less means the
    // refill is due.
    return static_cast<long long>(timeWait) - now32 + static_cast<long long>(cProfile::kRefillSeconds);
}

void cLifeEndedMenu::ShowMenu() {
    showPicture();
    gotoMenuButton->showPicture();
    restartButton->showPicture();
    watchButton->showPicture();
    goldText->setVisible(true);  // in the player's language from its first showing on
    screenMusic.Play();
    // Restarting the time and both flags lets each showing send its own "no video" reports, each
    // at most once.
    openTime = 0.f;
    noVideo5Due = true;
    noVideo10Due = true;
}

void cLifeEndedMenu::HideMenu() {
    hidePicture();
    gotoMenuButton->hidePicture();
    restartButton->hidePicture();
    watchButton->hidePicture();
}

void cLifeEndedMenu::update(float dt) {
    cPicture::update(dt);
    if (!isVisible()) return;
    openTime += dt;
    tick += dt;
    updateVideoOffer();
    if (tick > 1.f) {
        // Set to zero rather than lowered by one, so after a long frame the refresh runs once and
        // does not catch up.
        tick = 0.f;
        updateEverySecond();
    }
}

void cLifeEndedMenu::updateVideoOffer() {
    cAdsControl* ads = cAdsControl::m_this;
    cPicture* overlay = watchOverlay();
    // A missing ads service is treated like a video that is not ready.
    if (ads && ads->isVideoAdsReady() == 1) {
        if (overlay && !isHidden(overlay)) overlay->hideNowPicture();
        watchButton->setStatus(ButtonNormal);
        // Once a video has been ready, neither report is sent for the rest of this showing, even
        // if the video goes away again.
        noVideo5Due = false;
        noVideo10Due = false;
        return;
    }
    // This runs every frame; the test keeps showPicture from being called again while the overlay
    // is already appearing or up.
    if (overlay && !isShownOrShowing(overlay)) overlay->showPicture();
    watchButton->setStatus(ButtonDisabled);
    cProfile* profile = cProfile::m_this;
    if (openTime > kNoVideoFirst && noVideo5Due) {
        noVideo5Due = false;
        if (profile) profile->SendStatistic("kivAds_nov_5", "1");
    }
    if (openTime > kNoVideoSecond && noVideo10Due) {
        noVideo10Due = false;
        if (profile) profile->SendStatistic("kivAds_nov_10", "1");
    }
}

void cLifeEndedMenu::updateEverySecond() {
    updateCountdown();
    updateRestart();
}

void cLifeEndedMenu::updateCountdown() {
    cProfile* profile = cProfile::m_this;
    if (!profile || profile->Life >= profile->maxLife) {
        timerText->setVisible(false);
        return;
    }
    // Taken before the profile gets its chance to refill, so a wait that has just run out gives a
    // value below 1 and hides the label.
    const long long r = secondsUntilRefill(profile->TimeWait, engine::Clock::now());
    profile->updateLifeFromeTime();
    // A clock set back before the last loss refills at once; no countdown is left then.
    if (r < 1 || profile->Life >= profile->maxLife) {
        timerText->setVisible(false);
        return;
    }
    timerText->setText(formatCountdown(int(r)));
    timerText->setVisible(true);
}

// One life is enough to restart. As this runs after updateCountdown, it has the last word on the
// label: with 1 life of several the countdown just shown is hidden again.
void cLifeEndedMenu::updateRestart() {
    cProfile* profile = cProfile::m_this;
    if (!profile || profile->Life < 1) {
        restartButton->setStatus(ButtonDisabled);
        restartButton->timeline.autoPlay = false;
        return;
    }
    restartButton->setStatus(ButtonNormal);
    restartButton->timeline.autoPlay = true;
    // Started only when idle, otherwise the animation would begin anew at every refresh.
    if (!restartButton->timeline.isPlaying()) restartButton->timeline.startPlay();
    if (isShownOrShowing(watchButton)) watchButton->hidePicture();
    timerText->setVisible(false);
}
