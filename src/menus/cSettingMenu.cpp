/*
 * Builds the settings pop-up from a menu file and keeps its switches in step with the stored
 * settings. loadFromXML makes every part hidden, and ShowMenu and HideMenu then turn them on and
 * off together; both use the parts without null checks, so loading has to come first. A tap
 * changes the setting through the music control or the profile, then updateswitchs redraws all
 * four switches from the profile, which alone decides what they show.
 */
#include "menus/cSettingMenu.h"

#include "widgets/SpriteUV.h"
#include "widgets/cButton.h"
#include "menus/cMenuFile.h"
#include "menus/cMenuLayers.h"
#include "audio/cMusicControl.h"
#include "profile/cProfile.h"
#include "widgets/cText.h"
#include "data/cXmlNode.h"

cSettingMenu* cSettingMenu::create() {
    cSettingMenu* m = new cSettingMenu();
    m->autorelease();
    return m;
}

cSettingMenu::cSettingMenu() = default;

// The home button is handed to another layer when one exists, so removing this node's children
// need not reach it. Dropping it here too covers a menu destroyed without a preceding onExit.
cSettingMenu::~cSettingMenu() {
    cMenuLayers::drop(this, homeButton);
}

void cSettingMenu::onExit() {
    cMenuLayers::drop(this, homeButton);
    cPicture::onExit();
}

// A missing element does not stop the build: its part is still created, only left unloaded, so the
// pointers used by ShowMenu are set either way. The result reports just whether "main" was found.
bool cSettingMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    cXmlNode* main = file.main();
    cPicture::loadXML(main, false);

    struct Slot {
        const char* name;
        PictureClickCallback handler;
        cPicture** field;
    };
    // Each row ties an element name to its handler and to the address of the member that will hold
    // the switch, so the loop can fill the members through `field`.
    const Slot slots[] = {{"Music", &cSettingMenu::ClickMusic, &musicSwitch},
                          {"Sound", &cSettingMenu::ClickSound, &soundSwitch},
                          {"Vibration", &cSettingMenu::ClickVibration, &vibrationSwitch},
                          {"LeftRight", &cSettingMenu::ClickLeftRight, &leftRightSwitch}};
    for (const Slot& s : slots) {
        cPicture* p = cPicture::create();
        if (XmlNodePtr e = file.element(s.name)) p->loadXML(e.get(), false);
        p->setClickUpDownMoveCancell(s.handler, PictureClickDown);
        p->hideNowPicture();
        // The pop-up sits above the season screen: a touch on a switch goes no further.
        p->swallowTouches = true;
        // The switches have to be direct children, because ownerOf finds the menu through the
        // sender's parent.
        addChild(p);
        *s.field = p;
    }

    homeButton = cButton::create();
    if (XmlNodePtr h = file.element("Home")) homeButton->loadXML(h.get());
    homeButton->hideNowPicture();
    cMenuLayers::keep(this, cMenuLayers::topLayer(this), homeButton);

    caption = cText::create();
    if (XmlNodePtr c = file.element("Caption")) caption->loadXML(c.get());
    caption->setVisible(false);
    addChild(caption);

    // The pop-up starts closed: its panel would otherwise cover the season screen.
    setVisible(false);
    scheduleUpdate();
    return main != nullptr;
}

void cSettingMenu::ShowMenu() {
    setVisible(true);
    if (sprite) sprite->setVisible(true);
    caption->setVisible(true);
    homeButton->showPicture();
    for (cPicture* p : {soundSwitch, musicSwitch, vibrationSwitch, leftRightSwitch}) p->showPicture();
    // The settings may have changed while the pop-up was closed, so the frames are read again at
    // each opening.
    updateswitchs();
    setLocalZOrder(25);
}

void cSettingMenu::HideMenu() {
    setVisible(false);
    caption->setVisible(false);
    homeButton->hidePicture();
    for (cPicture* p : {soundSwitch, musicSwitch, vibrationSwitch, leftRightSwitch}) p->hidePicture();
}

void cSettingMenu::updateswitchs() {
    cProfile* profile = cProfile::m_this;
    struct Row {
        cPicture* sw;
        bool on;
    };
    // Without a profile the && stops early and every switch shows frame 0.
    const Row rows[] = {{soundSwitch, profile && profile->isSoundPlayEnable()},
                        {musicSwitch, profile && profile->isMusicPlayEnable()},
                        {vibrationSwitch, profile && profile->isVibrationEnable()},
                        {leftRightSwitch, profile && profile->isLeftRightEnable()}};
    for (const Row& r : rows) {
        if (!r.sw) continue;
        r.sw->setPictureFrame(0);
        if (r.on) r.sw->setPictureFrame(1);
    }
}

void cSettingMenu::update(float dt) { cPicture::update(dt); }

// The void pointer carries no type, so `sender` must have been passed as a cPicture. The
// dynamic_cast gives null when the parent is missing or is some other node.
cSettingMenu* cSettingMenu::ownerOf(void* sender) {
    auto* p = static_cast<cPicture*>(sender);
    return p ? dynamic_cast<cSettingMenu*>(p->getParent()) : nullptr;
}

// The music control takes the change when it exists; the profile flag is flipped directly only
// without it, so one tap never does both.
void cSettingMenu::ClickSound(ePictureClickStatus, void* sender, engine::Touch*, engine::EventTouch*) {
    if (cMusicControl* music = cMusicControl::m_this)
        music->setSoundMute();
    else if (cProfile* profile = cProfile::m_this)
        profile->setSoundPlay(!profile->isSoundPlayEnable());
    if (cSettingMenu* menu = ownerOf(sender)) menu->updateswitchs();
}

void cSettingMenu::ClickMusic(ePictureClickStatus, void* sender, engine::Touch*, engine::EventTouch*) {
    if (cMusicControl* music = cMusicControl::m_this)
        music->setMusicMute();
    else if (cProfile* profile = cProfile::m_this)
        profile->setMusicPlay(!profile->isMusicPlayEnable());
    if (cSettingMenu* menu = ownerOf(sender)) menu->updateswitchs();
}

void cSettingMenu::ClickVibration(ePictureClickStatus, void* sender, engine::Touch*, engine::EventTouch*) {
    if (cProfile* profile = cProfile::m_this) profile->setVibration(!profile->isVibrationEnable());
    if (cSettingMenu* menu = ownerOf(sender)) menu->updateswitchs();
}

void cSettingMenu::ClickLeftRight(ePictureClickStatus, void* sender, engine::Touch*, engine::EventTouch*) {
    if (cProfile* profile = cProfile::m_this) profile->setLeftRight(!profile->isLeftRightEnable());
    if (cSettingMenu* menu = ownerOf(sender)) menu->updateswitchs();
}
