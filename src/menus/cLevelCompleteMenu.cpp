/*
 * Shows the result of a level: four text lines, the buttons, and either the end-of-world pictures
 * or an animated clip. loadFromXML() has to run first, since ShowMenu() and HideMenu() rely on the
 * parts it makes. ShowMenu() fills the lines from the profile and arms the ad countdown, which
 * update() runs down while the screen is visible. The home button is kept in another layer, so it
 * is given back separately from the children.
 */
#include "menus/cLevelCompleteMenu.h"

#include "data/eTextId.h"

#include "widgets/SpriteUV.h"
#include "services/cAdsControl.h"
#include "widgets/cAnimateClip.h"
#include "widgets/cButton.h"
#include "data/cKivConvert.h"
#include "menus/cMenuLayers.h"
#include "profile/cProfile.h"
#include "menus/cMenuFile.h"
#include "widgets/cText.h"
#include "data/cXmlNode.h"

cLevelCompleteMenu* cLevelCompleteMenu::create() {
    cLevelCompleteMenu* m = new cLevelCompleteMenu();
    m->autorelease();
    return m;
}

cLevelCompleteMenu::cLevelCompleteMenu() = default;

cLevelCompleteMenu::~cLevelCompleteMenu() {
    // The home button lives in another layer; it must not call back into a dead screen.
    cMenuLayers::drop(this, homeButton);
}

// Covers a screen that leaves the scene but lives on; the destructor covers one that is destroyed
// without leaving.
void cLevelCompleteMenu::onExit() {
    cMenuLayers::drop(this, homeButton);
    cPicture::onExit();
}

// The parent holds its own reference after addChild(), so release() gives up the one from new. The
// returned pointer owns nothing and is good only while the parent keeps the picture.
cPicture* cLevelCompleteMenu::addPicture(cXmlNode* root, const char* name, engine::Node* parent) {
    cPicture* p = new cPicture();
    XmlNodePtr e = cMenuFile::element(root, name);
    p->loadXML(e.get(), false);
    parent->addChild(p);
    p->release();
    return p;
}

bool cLevelCompleteMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    cXmlNode* main = file.main();

    int vw = 0, vh = 0;
    cMenuLayers::visibleSize(vw, vh);

    cPicture::loadXML(main, false);
    if (XmlNodePtr m = file.element("Music")) screenMusic.loadXML(m.get());

    nextButton = addPicture(main, "bNextLevel", this);
    nextButton->setPosition(float(vw - 200), 200.f);
    nextButton->hideNowPicture();

    winPicture = addPicture(main, "Win", this);
    winPicture->hideNowPicture();
    winPicture->setPosition(float(vw / 2), float(vh / 2));

    // Takes the same place as the next button. ShowMenu() shows this picture only at the end of a
    // world, where it hides that button.
    stayPicture = addPicture(main, "StayWithUs", this);
    stayPicture->hideNowPicture();
    stayPicture->setPosition(float(vw - 200), 200.f);

    shareButton = addPicture(main, "share", this);
    shareButton->setPosition(200.f, 200.f);
    shareButton->showPicture();

    clip = cAnimateClip::create();
    if (XmlNodePtr c = file.element("Animate_clip")) clip->loadFromXML(c.get());
    addChild(clip);

    homeButton = cButton::create();
    if (XmlNodePtr h = file.element("Home")) homeButton->loadXML(h.get());
    homeButton->hideNowPicture();
    cMenuLayers::keep(this, cMenuLayers::topLayer(this), homeButton);

    // Ties an element name and a position to the member that receives the picture, so a further
    // line of this sort needs only a further row.
    struct Line {
        const char* name;
        float x, y;
        cPicture** field;
    };
    const Line lines[] = {{"LevelNum", 250.f, 550.f, &levelText},
                          {"LevelTime", 60.f, 450.f, &timeText},
                          {"LevelCount", 60.f, 400.f, &attemptsText},
                          {"LevelDead", 60.f, 350.f, &deathsText}};
    for (const Line& l : lines) {
        *l.field = addPicture(main, l.name, this);
        (*l.field)->setPosition(l.x, l.y);
    }
    return main != nullptr;
}

// Hours appear only from 3600 seconds on; minutes and seconds are always written. 3725 gives h =
// 1, m = 62 - 60 = 2 and s = 3725 - 3600 - 120 = 5, while 59 gives 0 minutes and 59 seconds. A
// negative time counts as 0.
std::string cLevelCompleteMenu::formatLevelTime(int t, const std::string& hours, const std::string& minutes,
                                                const std::string& secondsUnit) {
    if (t < 0) t = 0;
    const int h = t / 3600;
    const int m = t / 60 - 60 * h;
    const int s = t - 3600 * h - 60 * m;
    std::string out = " ";
    if (t >= 3600) out += cKivConvert::convert_int_to_txt_string(h) + " " + hours + " ";
    out += cKivConvert::convert_int_to_txt_string(m) + " " + minutes + " ";
    out += cKivConvert::convert_int_to_txt_string(s) + " " + secondsUnit;
    return out;
}

// Does nothing when the picture or its text is missing, so a content file may leave out a result
// line's text.
void cLevelCompleteMenu::setResultText(cPicture* line, int headId, const std::string& head, int value) {
    if (!line || !line->text) return;
    line->text->setText(line->text->localizedWords(headId, head) + " ");
    line->text->setPlusText(value);
}

void cLevelCompleteMenu::ShowMenu() {
    showPicture();
    // Armed again on each showing, with the full delay.
    adPending = true;
    adDelay = kAdDelay;

    nextButton->showPictureAfterAnotherPicture(this, kNextButtonDelay);
    homeButton->showPictureAfterAnotherPicture(this, kHomeButtonDelay);
    if (sprite) sprite->setVisible(true);
    setVisible(true);
    shareButton->showPicture();

    cProfile* profile = cProfile::m_this;
    if (profile) {
        setResultText(levelText, TextLevel, "LEVEL", profile->curLevel);
        setResultText(deathsText, TextDeaths, "deaths:", profile->levelDeaths);
        setResultText(attemptsText, TextAttempts, "attempts:", profile->levelCountPlay);
        std::string time;
        if (timeText && timeText->text) {
            cText* t = timeText->text;
            time = formatLevelTime(profile->levelTime, t->localizedWords(TextHours, "h"), t->localizedWords(TextMinutes, "min"),
                                   t->localizedWords(TextSeconds, "sec"));
        } else {
            time = formatLevelTime(profile->levelTime);
        }
        if (timeText && timeText->text) {
            timeText->text->setText(time);
            // Read back from the widget, so the profile keeps the text as the widget holds it;
            // without a widget the plain string is kept.
            profile->levelTimeText = timeText->text->getText();
        } else {
            profile->levelTimeText = time;
        }
    }

    screenMusic.Play();

    // With no profile the screen takes the ordinary branch and plays the clip.
    if (profile && profile->isEndWorld()) {
        nextButton->hideNowPicture();
        winPicture->showPicture();
        stayPicture->showPicture();
    } else {
        int vw = 0, vh = 0;
        cMenuLayers::visibleSize(vw, vh);
        clip->ShowMenu();
        clip->setLocalZOrder(100);
        clip->startPlay();
        clip->setPosition(float(vw / 2), float(vh / 2));
        clip->SetStepByName("skull_show");
    }
}

// Hides the parts of both endings without asking which one ShowMenu() chose.
void cLevelCompleteMenu::HideMenu() {
    hidePicture();
    nextButton->hideNowPicture();
    homeButton->hidePicture();
    shareButton->hidePicture();
    winPicture->hideNowPicture();
    stayPicture->hideNowPicture();
    clip->HideMenu();
}

void cLevelCompleteMenu::update(float dt) {
    cPicture::update(dt);
    // The countdown stands still while the screen is not visible, so no ad is requested then.
    if (!isVisible()) return;
    adDelay -= dt;
    if (adDelay < 0.f && adPending) {
        // Makes the request happen once per ShowMenu(), although adDelay goes on falling below
        // zero.
        adPending = false;
        if (cAdsControl* ads = cAdsControl::m_this) ads->showInterstitialAds();
    }
    if (backgroundMover) backgroundMover(dt);
}
