// Reading "xml/board.xml": the layers, the music and parallax libraries, the head-up
// pictures, the explosion pool and the cloud pictures.
#include <memory>

#include "board/cBoard.h"
#include "board/cBoardXml.h"
#include "audio/cMusic.h"
#include "widgets/cPicture.h"
#include "profile/cProfile.h"
#include "widgets/SpriteUV.h"

namespace {

// Updates the picture's own pos together with its sprite, so the two agree. A picture without a
// sprite just records the position.
void placeSprite(cPicture* pic, const engine::Vec2& p) {
    pic->pos = p;
    if (pic->sprite) pic->sprite->setPosition(p);
}

// Changes the draw order of the sprite alone. The picture node keeps its own global z, so a caller
// that needs both raised sets the node's separately.
void setSpriteZ(cPicture* pic, float z) {
    if (pic->sprite) pic->sprite->setGlobalZOrder(z);
}

}  // namespace

// Falls back to the board itself when the host gives no node, so callers get a usable parent in
// both cases.
engine::Node* cBoard::hudParent() {
    if (host_.hudParent) return host_.hudParent;
    return this;
}

// Returns a picture even when the board node is null or has no element of that name; it then stays
// as create() made it. Callers can use the pointer directly but must still test its sprite, and
// they have to give the picture a parent.
cPicture* cBoard::loadPicture(cXmlNode* board, const char* name, bool deferred) {
    cPicture* pic = cPicture::create();
    cBoardXml::Elem e(board ? board->getElem(name) : nullptr);
    if (e) pic->loadXML(e.get(), deferred);
    return pic;
}

// The layers are built first because createExplosionPool adds its pictures to objectLayer. If the
// document does not open, board is null: the music and parallax readers return at once, while the
// head-up and explosion pictures are still created without file data.
bool cBoard::loadXML() {
    std::unique_ptr<cXml> doc(cBoardXml::open("xml/board.xml"));
    cBoardXml::Elem board(doc ? doc->getNode("Board") : nullptr);

    parallaxLayer = engine::Layer::create();
    parallaxLayer->setGlobalZOrder(1.f);
    parallaxLayer->setAnchorPoint(engine::Vec2(0.f, 0.f));
    addChild(parallaxLayer, 0);
    worldLayer = engine::Layer::create();
    worldLayer->setGlobalZOrder(1.f);
    worldLayer->setAnchorPoint(engine::Vec2(0.f, 0.f));
    addChild(worldLayer, 1);
    objectLayer = engine::Layer::create();
    objectLayer->setGlobalZOrder(1.f);
    objectLayer->setAnchorPoint(engine::Vec2(0.f, 0.f));
    setGlobalZOrder(10.f);
    // objectLayer hangs under worldLayer, so scaling the world in ChangeGlobalZoom scales the
    // objects with it.
    worldLayer->addChild(objectLayer, 1);

    readMusicLib(board.get());
    readParallaxLib(board.get());
    createHeadUpPictures(board.get());
    createExplosionPool(board.get());
    // Both lookups find the first "cloud" element, so the two pictures are the same.
    for (cPicture*& cloud : cloudPictures) {
        cloud = loadPicture(board.get(), "cloud", false);
        cloud->setVisible(false);
        addChild(cloud);
    }
    readEntityLists(board.get());

    scheduleUpdate();
    touchEnabled = true;
    return true;
}

// Turns each child of MusicLib into one named entry. The entry holds a raw pointer and push_back
// copies just that pointer, so the cMusic object lives on after this function.
void cBoard::readMusicLib(cXmlNode* board) {
    cBoardXml::Elem lib(board ? board->getElem("MusicLib") : nullptr);
    if (!lib) return;
    cBoardXml::forEachChild(lib.get(), [this](cXmlNode* child) {
        sSoundLib entry;
        entry.music = new cMusic();
        entry.music->loadXML(child);
        child->getAtribute(entry.name, "Name");
        musicLib.push_back(entry);
    });
}

// Builds a two-level library: named sets, each with its own list of layers. A missing ParallaxLib
// element leaves parallaxLib as it was.
void cBoard::readParallaxLib(cXmlNode* board) {
    cBoardXml::Elem lib(board ? board->getElem("ParallaxLib") : nullptr);
    if (!lib) return;
    cBoardXml::forEachChild(lib.get(), [this](cXmlNode* set) {
        sParallaxBackground background;
        set->getAtribute(background.name, "Name");
        cBoardXml::forEachChild(set, [this, &background](cXmlNode* layerElem) {
            sParallaxLayer layer;
            layerElem->getAtribute(layer.dir, "Dir");
            layerElem->getAtribute(layer.speed, "Speed");
            layer.picture = cPicture::create();
            layer.picture->loadXML(layerElem, true);
            addChild(layer.picture);
            background.layers.push_back(layer);
        });
        // The set is copied into the library, so this has to follow the inner loop; pushed
        // earlier, the stored copy would have no layers.
        parallaxLib.push_back(background);
    });
}

void cBoard::createHeadUpPictures(cXmlNode* board) {
    cProfile* profile = cProfile::m_this;
    // Without a profile the size is twice the half extents: a halfWidth of 640 gives W = 1280 and
    // puts the menu button at x = 1180.
    const float W = profile ? float(profile->visibleWidth) : float(halfWidth * 2);
    const float H = profile ? float(profile->visibleHeight) : float(halfHeight * 2);
    engine::Node* root = hudParent();

    // A null position keeps the one read from the file, as the joystick does. The retain is
    // balanced by the release in removeHeadUpPictures.
    auto hud = [&](const char* name, const engine::Vec2* at, bool swallow) {
        cPicture* pic = loadPicture(board, name, false);
        if (at) placeSprite(pic, *at);
        pic->swallowTouches = swallow;
        setSpriteZ(pic, 200000.f);
        root->addChild(pic);
        pic->retain();  // the host owns the node; the board keeps its pointer valid
        return pic;
    };
    // Counters: the file's position is relative to the top of the screen.
    auto counter = [&](const char* name, int localZ, bool pictureZ) {
        cPicture* pic = loadPicture(board, name, false);
        // Counters store a negative y in the file to sit below the top edge: with H = 720, a y of
        // -130 becomes 590.
        placeSprite(pic, engine::Vec2(pic->pos.x, pic->pos.y + H));
        setSpriteZ(pic, 200000.f);
        if (pictureZ) pic->setGlobalZOrder(200000.f);
        root->addChild(pic, localZ);
        pic->retain();
        return pic;
    };

    const engine::Vec2 menuAt(W - 100.f, H - 80.f);
    const engine::Vec2 rotateAt(W - 400.f, H - 80.f);
    picMenuButton = hud("MenuButton", &menuAt, true);
    picMenuButtonRotate = hud("MenuButtonRotate", &rotateAt, true);

    picMenuAdd = loadPicture(board, "menu_add", false);
    picMenuAdd->setVisible(false);
    // x is replaced but y is added to, so the file's vertical offsets survive: with W = 1280 and H
    // = 720, a point with y = -50 ends at (1180, 590).
    for (engine::Vec2* p : {&picMenuAdd->showBeginPos, &picMenuAdd->showEndPos, &picMenuAdd->hideEndPos}) {
        p->x = W - 100.f;
        p->y += H - 80.f;
    }
    // The buttons become children of the menu, under its sprite if it has one, so they move with
    // it. They are not retained: the menu owns them, and their z of 205000 lies above its 200000.
    auto inMenu = [&](const char* name, bool swallow) {
        cPicture* pic = loadPicture(board, name, false);
        pic->swallowTouches = swallow;
        setSpriteZ(pic, 205000.f);
        if (picMenuAdd->sprite)
            picMenuAdd->sprite->addChild(pic);
        else
            picMenuAdd->addChild(pic);
        return pic;
    };
    picButtonLR = inMenu("button_lr", false);
    picButtonSound = inMenu("button_sound", true);
    picButtonMusic = inMenu("button_music", true);
    picButtonExit = inMenu("button_exit", false);
    picButtonExit->showPictureAfterAnotherPicture(picMenuAdd, 0.5f);
    setSpriteZ(picMenuAdd, 200000.f);

    picLife = counter("Life", 5, true);
    picStarToLife = counter("StarToLife", 0, false);
    if (!picStarToLife->pictures.empty()) setSpriteZ(picStarToLife->pictures.front(), 201000.f);
    picBone = counter("Bone", 5, true);
    picWings = counter("Wings", 5, true);

    picJostik = hud("Jostik", nullptr, false);
    picJostik->clickAnyWhere = true;
    // This area suits the left layout; game_interface_change_position replaces it when a layout is
    // applied.
    picJostik->touchRect = engine::Rect(0.f, 0.f, 500.f, 700.f);
    picJostik->repeatWhilePressed = true;
    const engine::Vec2 jumpAt(W - 150.f, 130.f);
    const engine::Vec2 actionAt(W - 150.f, 370.f);
    const engine::Vec2 changeAt(W - 450.f, 130.f);
    picJump = hud("Jump", &jumpAt, false);
    picJump->clickAnyWhere = true;
    picJump->repeatWhilePressed = true;
    picFire = hud("Fire", &actionAt, true);
    picGhost = hud("Ghost", &actionAt, true);
    // Ghost and Fly stand on the same spot as Fire, so both start hidden and clickButton_change
    // swaps between the three.
    picGhost->hideNowPicture();
    picChange = hud("Change", &changeAt, true);
    picFly = hud("Fly", &actionAt, true);
    picFly->hideNowPicture();
    // The touch handlers of the controls are connected by the controls themselves.

    // The add-on menu opens over the action buttons (same global z-order: the later child
    // draws above), so it goes in after them.
    root->addChild(picMenuAdd);
    // The menu does not go through the hud helper, so it takes its own retain here to match the
    // release in removeHeadUpPictures.
    picMenuAdd->retain();

    // The add-on menu starts closed.
    picMenuAdd->hidePicture();
    picButtonSound->hidePicture();
    picButtonMusic->hidePicture();
    picButtonExit->hidePicture();
    picButtonLR->hideNowPicture();

    createBossBar(board);
}

// Adds six hidden pictures: one loaded from the file and five filled from it by setPicture, so the
// element is looked up once.
void cBoard::createExplosionPool(cXmlNode* board) {
    cPicture* first = loadPicture(board, "Expl", false);
    first->hideNowPicture();
    objectLayer->addChild(first);
    explosionPool.push_back(first);
    for (int i = 0; i < 5; ++i) {
        cPicture* copy = cPicture::create();
        copy->setPicture(first);
        copy->hideNowPicture();
        objectLayer->addChild(copy);
        explosionPool.push_back(copy);
    }
    explosionCursor = 0;
}

// Lists the pictures that hold a retain from createHeadUpPictures, and must stay in step with it:
// an entry without a retain would be released once too often, and a retained picture left out
// would leak. The four add-on menu buttons are absent because the menu owns them.
std::vector<cPicture*> cBoard::headUpPictures() const {
    return {picJostik, picJump, picFire, picGhost, picFly, picChange, picMenuButton,
            picMenuButtonRotate, picMenuAdd, picLife, picStarToLife, picBone, picWings};
}

void cBoard::removeHeadUpPictures() {
    for (cPicture* pic : headUpPictures())
        if (pic) {
            // The board's retain keeps the picture alive while it is detached, so release comes
            // second.
            pic->removeFromParent();
            pic->release();
        }
    // Cleared pointers make a repeated call skip these pictures instead of releasing them twice.
    picJostik = picJump = picFire = picGhost = picFly = picChange = nullptr;
    picMenuButton = picMenuButtonRotate = picMenuAdd = nullptr;
    picLife = picStarToLife = picBone = picWings = nullptr;
    picButtonLR = picButtonSound = picButtonMusic = picButtonExit = nullptr;
    removeBossBar();
}

void cBoard::hideHeadUpPictures() {
    for (cPicture* pic : {picMenuButton, picMenuButtonRotate, picLife, picStarToLife, picBone,
                          picWings, picJostik, picJump, picFire, picChange, picGhost, picFly})
        if (pic) pic->hidePicture();
}

// Switches the menu button by itself, as game_interface_active does not include it.
void cBoard::setMenuButtonActive(bool on) {
    if (picMenuButton) picMenuButton->activate_action(on);
}
