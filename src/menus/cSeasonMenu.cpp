/*
 * Runs the main menu: two start buttons, a rating dialog and one level menu per world. The click
 * handlers are static and reach the screen through a pointer set by the constructor. A start click
 * stores mode and world in the profile and swaps the main buttons for the level icons; a click on
 * an icon stores the level, hides the screen and calls the host's start hook. viewState follows
 * this path: ShowLevelMenu sets 1, ShowBoxMenu 2 and HideMenu 0. Both loadFromXML and
 * create_levels_menu need the profile to exist beforehand.
 */
#include "menus/cSeasonMenu.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "widgets/SpriteUV.h"
#include "widgets/cButton.h"
#include "menus/cMenuLayers.h"
#include "services/cKivVibrate.h"
#include "menus/cLevelMenu.h"
#include "profile/cProfile.h"
#include "data/cXml.h"
#include "data/cXmlNode.h"
#include "engine/Touch.h"

namespace {

cSeasonMenu* s_instance = nullptr;

const char* const kLevelMenuFile = "xml/menulevel.xml";
const char* const kSeasonButtons[] = {"SeasonOneButton", "SeasonTwoButton", "SeasonThreeButton",
                                      "SeasonFourButton"};

cXml* openDocument(const std::string& path) { return cXml::open(path, false); }

cProfile* profile() { return cSingleton<cProfile>::m_this; }

// Loads a widget from the child `name` of `parent` (a missing element leaves it empty).
template <class W>
W* loadWidget(cXmlNode* parent, const char* name) {
    W* w = W::create();
    if (cXmlNode* e = parent->getElem(name)) {
        // The choice is made at compile time, so each widget type needs only the form of loadXML
        // it is called with.
        if constexpr (std::is_same<W, cButton>::value)
            w->loadXML(e);
        else
            w->loadXML(e, false);
        e->release();
    }
    return w;
}

// Places a widget's sprite (and its stored position) at `p`.
void placeAt(cPicture* w, const engine::Vec2& p) {
    w->pos = p;
    if (w->sprite) w->sprite->setPosition(p);
}

void show(cPicture* p) {
    if (p) p->showPicture();
}
void hide(cPicture* p) {
    if (p) p->hidePicture();
}

}  // namespace

cSeasonMenu* cSeasonMenu::create() {
    cSeasonMenu* m = new cSeasonMenu();
    m->autorelease();
    return m;
}

// The screen created last becomes the one the static click handlers act on.
cSeasonMenu::cSeasonMenu() { s_instance = this; }

cSeasonMenu::~cSeasonMenu() {
    // The check keeps an older screen, destroyed late, from clearing the pointer to a newer one.
    if (s_instance == this) s_instance = nullptr;
}

cSeasonMenu* cSeasonMenu::instance() { return s_instance; }

bool cSeasonMenu::loadFromXML(const std::string& path) {
    cProfile* p = profile();
    if (!p) return false;
    std::unique_ptr<cXml> doc(openDocument(path));
    cXmlNode* mainNode = doc ? doc->getNode("main") : nullptr;
    if (!mainNode) return false;

    const int vw = p->visibleWidth;
    const int vh = p->visibleHeight;
    // Whole-number halves and thirds: at 1334 x 750 this is 667 and 250, so the Easy button lands
    // at (797, 250) and the Hard button at (537, 250).
    const float halfW = float(vw / 2);
    const float thirdH = float(vh / 3);

    // The screen picture itself, stretched (its texture repeats) over the whole screen.
    cPicture::loadXML(mainNode, false);
    const engine::Rect full(0.f, 0.f, float(vw), float(vw));
    rect = full;
    if (sprite) sprite->setTextureRect(full);
    for (cPicture* sub : pictures) {
        sub->rect = full;
        if (sub->sprite) sub->sprite->setTextureRect(full);
    }
    // The main buttons hang on the screen's sprite when there is one, otherwise on the screen node
    // itself.
    engine::Node* face = sprite ? static_cast<engine::Node*>(sprite) : this;

    easyButton = loadWidget<cButton>(mainNode, "Easy");
    easyButton->setClickUpDownMoveCancell(ClickStart, PictureClickUp);
    face->addChild(easyButton);
    placeAt(easyButton, engine::Vec2(halfW + 130.f, thirdH));

    settingButton = loadWidget<cButton>(mainNode, "Setting");
    face->addChild(settingButton);
    placeAt(settingButton, engine::Vec2(float(vw - 200), 200.f));

    moreButton = loadWidget<cButton>(mainNode, "More");
    face->addChild(moreButton);
    placeAt(moreButton, engine::Vec2(200.f, 200.f));

    hardButton = loadWidget<cButton>(mainNode, "Hard");
    hardButton->setClickUpDownMoveCancell(ClickStartHard, PictureClickUp);
    face->addChild(hardButton);
    hardButton->hideNowPicture();
    placeAt(hardButton, engine::Vec2(halfW - 130.f, thirdH));
    hardWarning = loadWidget<cPicture>(mainNode, "HardWarning");
    hardButton->addChild(hardWarning);
    hardWarning->hideNowPicture();

    rateDialog = loadWidget<cPicture>(mainNode, "RateUs");
    placeAt(rateDialog, engine::Vec2(halfW, 400.f));
    pos = rateDialog->pos;
    rateDialog->hideNowPicture();
    face->addChild(rateDialog);
    // The dialog's two buttons are attached to its sprite in the same way, but they have a show
    // state of their own and are shown and hidden one by one.
    engine::Node* dialogFace = rateDialog->sprite ? static_cast<engine::Node*>(rateDialog->sprite) : rateDialog;
    laterButton = loadWidget<cButton>(mainNode, "Later");
    laterButton->setClickUpDownMoveCancell(ClickLater, PictureClickUp);
    dialogFace->addChild(laterButton);
    laterButton->hideNowPicture();
    rateButton = loadWidget<cButton>(mainNode, "Rate");
    rateButton->setClickUpDownMoveCancell(ClickRate, PictureClickUp);
    dialogFace->addChild(rateButton);
    rateButton->hideNowPicture();

    homeButton = loadWidget<cButton>(mainNode, "Home");
    homeButton->setClickUpDownMoveCancell(ClickBack, PictureClickUp);
    // In the top layer the button is outside this screen's own tree, so HideMenu and HideLevelMenu
    // have to hide it explicitly.
    if (engine::Node* top = cMenuLayers::host().topLayer) top->addChild(homeButton);
    else
        addChild(homeButton);
    homeButton->hideNowPicture();

    // The title slides in from above the screen, centred.
    title = loadWidget<cPicture>(mainNode, "GameName");
    addChild(title);
    // Both ends take the middle x, so the slide is purely vertical. The file's y counts from the
    // top edge: -100 on a screen 750 high becomes 650.
    title->showBeginPos = engine::Vec2(halfW, title->showBeginPos.y + float(vh));
    title->showEndPos = engine::Vec2(halfW, title->showEndPos.y + float(vh));
    title->computeShowSpeeds();
    placeAt(title, title->showEndPos);

    if (cXmlNode* m = mainNode->getElem("Music")) {
        menuMusic.loadXML(m);
        m->release();
    }

    // The buttons of a season carousel the screen does not use: loaded and kept hidden.
    for (const char* name : kSeasonButtons) {
        // The element is fetched here just to see whether it exists, as loadWidget fetches it
        // again. A season button absent from the file is thus not created at all, unlike the
        // widgets above.
        if (cXmlNode* e = mainNode->getElem(name)) {
            e->release();
            cButton* b = loadWidget<cButton>(mainNode, name);
            face->addChild(b);
            b->hideNowPicture();
            seasonButtons.push_back(b);
        }
    }

    mainNode->release();
    setTouchEnabled(true);
    return true;
}

void cSeasonMenu::create_levels_menu() {
    cProfile* p = profile();
    if (!p) return;
    // Stops at the first world without a record, so the list has no gaps and world w sits in slot
    // w - 1, as getLevelMenu expects.
    for (int w = 1; w <= kMaxWorlds && p->getWorldRecord(w); ++w) {
        cLevelMenu* menu = cLevelMenu::create();
        menu->loadFromXML(kLevelMenuFile);
        menu->ConstructLevel(w, ClickStartLevel);
        // The list holds plain pointers; the autoreleased menu lives on through the parent it is
        // added to below.
        levelMenus.push_back(menu);
        menu->HideMenu();
        if (engine::Node* popup = cMenuLayers::host().popupLayer) popup->addChild(menu);
        else
            addChild(menu);
    }
}

cLevelMenu* cSeasonMenu::getLevelMenu(int world) const {
    // Worlds count from 1: world 1 is slot 0, while 0 or a number past the list gives null.
    if (world < 1 || world > int(levelMenus.size())) return nullptr;
    return levelMenus[size_t(world - 1)];
}

cLevelMenu* cSeasonMenu::currentLevelMenu() const {
    cProfile* p = profile();
    return p ? getLevelMenu(p->curWorld) : nullptr;
}

void cSeasonMenu::ShowMenu() {
    showPicture();
    show(easyButton);
    show(settingButton);
    show(moreButton);
    show(hardButton);
    // Nothing to go back to from the main view; ShowLevelMenu brings the button up.
    if (homeButton) homeButton->setVisible(false);
    if (title) title->showPictureAfterAnotherPicture(this, 0.5f);
    menuMusic.Play();
}

// The level icons are not touched here, so a caller leaving the level view calls HideLevelMenu as
// well.
void cSeasonMenu::HideMenu() {
    hidePicture();
    hide(homeButton);
    hide(easyButton);
    hide(hardButton);
    hide(settingButton);
    hide(moreButton);
    for (cButton* b : seasonButtons) b->hideNowPicture();
    viewState = 0;
}

// Brings back the title and main buttons after the level view. Unlike ShowMenu it leaves the
// screen picture and the music alone, since HideBoxMenu did not stop them.
void cSeasonMenu::ShowBoxMenu() {
    show(title);
    show(easyButton);
    show(hardButton);
    show(settingButton);
    show(moreButton);
    viewState = 2;
}

void cSeasonMenu::HideBoxMenu() {
    hide(easyButton);
    hide(hardButton);
    hide(title);
    hide(settingButton);
    hide(moreButton);
}

void cSeasonMenu::ShowLevelMenu() {
    if (cLevelMenu* m = currentLevelMenu()) m->ShowMenu();
    show(homeButton);
    viewState = 1;
}

// Leaves viewState at 1; the callers follow with ShowBoxMenu or HideMenu, which set the new value.
void cSeasonMenu::HideLevelMenu() {
    if (cLevelMenu* m = currentLevelMenu()) m->HideMenu();
    hide(homeButton);
}

bool cSeasonMenu::rateQuestionDue() const {
    cProfile* p = profile();
    // "Later" is remembered in this object only, whereas ShowRate is set in the profile and saved
    // with the progress.
    return p && p->CountPlay >= 2 && p->ShowRate == 0 && !ratePostponed;
}

void cSeasonMenu::setMainButtonsActive(bool on) {
    for (cButton* b : {easyButton, settingButton, moreButton, hardButton})
        if (b) b->activate_action(on);
}

void cSeasonMenu::showRateDialog() {
    // Switches the four main buttons off under the open dialog; closeRateDialog switches them on
    // again.
    setMainButtonsActive(false);
    show(rateDialog);
    show(laterButton);
    show(rateButton);
}

void cSeasonMenu::closeRateDialog() {
    setMainButtonsActive(true);
    hide(rateDialog);
    if (laterButton) laterButton->hideNowPicture();
    if (rateButton) rateButton->hideNowPicture();
}

void cSeasonMenu::startCourse(bool hard) {
    cProfile* p = profile();
    if (!p) return;
    // The question takes the place of the start: curWorld stays as it was and the player has to
    // click again. Either answer makes rateQuestionDue false, so that second click goes through.
    if (rateQuestionDue()) {
        showRateDialog();
        return;
    }
    // Only ever turned on here; ClickStart turns it off before calling, or an easy start after a
    // hard one would stay hard.
    if (hard) p->hardMode = true;
    p->curWorld = hard ? 2 : 1;
    HideBoxMenu();
    ShowLevelMenu();
}

void cSeasonMenu::ClickStart(ePictureClickStatus status, void*, engine::Touch*, engine::EventTouch*) {
    cSeasonMenu* m = instance();
    if (status != PictureClickUp || !m) return;
    if (cProfile* p = profile()) p->hardMode = false;
    m->startCourse(false);
}

void cSeasonMenu::ClickStartHard(ePictureClickStatus status, void*, engine::Touch*, engine::EventTouch*) {
    cSeasonMenu* m = instance();
    if (status != PictureClickUp || !m) return;
    m->startCourse(true);
}

void cSeasonMenu::ClickLater(ePictureClickStatus status, void*, engine::Touch*, engine::EventTouch*) {
    cSeasonMenu* m = instance();
    if (status != PictureClickUp || !m) return;
    m->closeRateDialog();
    m->ratePostponed = true;
}

void cSeasonMenu::ClickRate(ePictureClickStatus status, void*, engine::Touch*, engine::EventTouch*) {
    cSeasonMenu* m = instance();
    if (status != PictureClickUp || !m) return;
    m->closeRateDialog();
    if (cProfile* p = profile()) {
        p->ShowRate = 1;
        // Saved before the rating call, so the answer is kept whatever that call does.
        p->saveProgress();
    }
    cKivVibrate::kiv_rate_it();
}

void cSeasonMenu::ClickBack(ePictureClickStatus status, void*, engine::Touch*, engine::EventTouch*) {
    cSeasonMenu* m = instance();
    // Acts only in the level view. A second click while the button is still hiding is ignored,
    // because the first has already set viewState to 2.
    if (status != PictureClickUp || !m || m->viewState != 1) return;
    m->HideLevelMenu();
    m->ShowBoxMenu();
}

void cSeasonMenu::ClickStartLevel(ePictureClickStatus status, void* sender, engine::Touch*, engine::EventTouch*) {
    cSeasonMenu* m = instance();
    if (status != PictureClickUp || !m || !sender) return;
    if (m->dragDistance > kDragLimit) return;  // the touch was a drag, not a click
    // User data is set only on open icons, so a sender without a record is turned away by the next
    // check.
    const sLevelIcon* record = static_cast<const sLevelIcon*>(static_cast<cPicture*>(sender)->getUserData());
    if (!record || !record->open) return;
    cProfile* p = profile();
    if (!p) return;
    // The start hook takes no arguments, so the level has to be in the profile before it is
    // called; startCourse has stored world and mode.
    p->curLevel = record->level;
    m->HideLevelMenu();
    m->HideMenu();
    if (cMenuLayers::host().startGameLevel) cMenuLayers::host().startGameLevel();
}

void cSeasonMenu::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) {
    cPicture::onTouchesBegan(touches, event);
    if (!isVisible() || touches.empty() || !touches.front()) return;
    lastTouch = touches.front()->getLocation();
    // Each new touch starts from zero, so an earlier drag cannot block a later click.
    dragDistance = 0.f;
}

void cSeasonMenu::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) {
    cPicture::onTouchesMoved(touches, event);
    if (!isVisible() || touches.empty() || !touches.front()) return;
    const engine::Vec2 at = touches.front()->getLocation();
    // Adds up the path rather than the distance from the start, taking the larger axis of each
    // step: moves of (3, 4) and (-3, -4) make 8, so a drag that returns to its starting point
    // still counts.
    dragDistance += std::max(std::fabs(at.x - lastTouch.x), std::fabs(at.y - lastTouch.y));
    lastTouch = at;
}

void cSeasonMenu::update(float dt) { cPicture::update(dt); }

void cSeasonMenu::onExit() {
    // A title still waiting for its turn is hidden at once, so it does not leave the scene in the
    // waiting state.
    if (title && title->showState == ShowStateWaiting) title->hideNowPicture();
    cPicture::onExit();
}
