/*
 * Builds the grid of level icons for one world out of the profile's progress tree. Loading the
 * file creates two template buttons and a container; each rebuild then drops the old icons and
 * makes one button per level from the template of the current mode. A record and its icon point at
 * each other, the icon through its user data, so dropIcons takes both away together. loadFromXML
 * has to succeed first, since ConstructLevel builds nothing without the templates and the
 * container.
 */
#include "menus/cLevelMenu.h"

#include <memory>

#include "widgets/cButton.h"
#include "audio/cMusic.h"
#include "widgets/cPicture.h"
#include "widgets/SpriteUV.h"
#include "profile/cProfile.h"
#include "widgets/cText.h"
#include "data/cXml.h"
#include "data/cXmlNode.h"

namespace {

// Documents are made through the registered document; a loader of our own is used when
// none is registered.
cXml* openDocument(const std::string& path) { return cXml::open(path, false); }

}  // namespace

cLevelMenu* cLevelMenu::create() {
    cLevelMenu* m = new cLevelMenu();
    m->autorelease();
    return m;
}

cLevelMenu::cLevelMenu() = default;

cLevelMenu::~cLevelMenu() { delete unusedMusic; }

engine::Vec2 cLevelMenu::iconPosition(int index) {
    // Index 21 falls on page 1, row (21 % 16) / 4 = 1 and column 21 % 4 = 1, which gives x = 750 +
    // 155 + 430 = 1335 and y = 670 - 175 = 495. Rows go down the page, so y shrinks.
    const int perPage = kColumns * kRows;
    const int page = index / perPage;
    const int row = (index % perPage) / kColumns;
    const int column = index % kColumns;
    return engine::Vec2(page * kPageWidth + column * kColumnStep + kFirstX, kFirstY - row * kRowStep);
}

// A missing element still yields an added, hidden and empty button, so the result is not null and
// callers need no check.
cButton* cLevelMenu::loadButton(cXmlNode* mainNode, const char* name) {
    cButton* b = cButton::create();
    if (cXmlNode* e = mainNode->getElem(name)) {
        b->loadXML(e);
        e->release();
    }
    addChild(b);
    b->hideNowPicture();
    return b;
}

bool cLevelMenu::loadFromXML(const std::string& path) {
    std::unique_ptr<cXml> doc(openDocument(path));
    cXmlNode* mainNode = doc ? doc->getNode("main") : nullptr;
    if (!mainNode) {
        // Without the file there are no templates and no icons; the menu stays empty.
        return false;
    }
    // The widgets are made on the first successful load only; a later call keeps them instead of
    // adding a second set.
    if (!iconTemplate) {
        iconTemplate = loadButton(mainNode, "LevelIcon");
        hardIconTemplate = loadButton(mainNode, "LevelIconHard");

        container = cPicture::create();
        container->setVisible(true);
        addChild(container, kContainerZ);
        container->setTouchEnabled(true);

        // Part of the file's format; this screen neither shows nor plays them.
        if (cXmlNode* e = mainNode->getElem("Music")) {
            unusedMusic = new cMusic();
            unusedMusic->loadXML(e);
            e->release();
        }
        seasonLight = cPicture::create();
        if (cXmlNode* e = mainNode->getElem("SeasonLight")) {
            seasonLight->loadXML(e, false);
            e->release();
        }
        addChild(seasonLight);
        seasonLight->hideNowPicture();
        buttonLeft = loadButton(mainNode, "ButtonLeft");
        buttonRight = loadButton(mainNode, "ButtonRight");
    }
    mainNode->release();
    return true;
}

void cLevelMenu::dropIcons() {
    for (auto& r : icons) {
        if (r->icon) {
            // Cleared first, so an icon still referenced elsewhere cannot lead to a record freed
            // by the clear below.
            r->icon->setUserData(nullptr);
            r->icon->removeFromParent();
        }
    }
    icons.clear();
}

void cLevelMenu::ConstructLevel(int worldNumber, PictureClickCallback clickHandler) {
    world = worldNumber;
    handler = clickHandler;
    // Comes before the checks, so a rebuild that has to stop early leaves an empty list and no
    // icons of the previous world.
    dropIcons();
    cProfile* profile = cSingleton<cProfile>::m_this;
    if (!profile || !container || !iconTemplate) return;
    pugi::xml_node levels = profile->getWorldRecord(world);
    cButton* source = profile->hardMode ? hardIconTemplate : iconTemplate;

    int index = 0;
    for (pugi::xml_node e = levels.first_child(); e && index < kMaxLevels; e = e.next_sibling()) {
        // Comments and text between the elements use up no slot: the level number is the element's
        // place among elements, not a value read from it.
        if (e.type() != pugi::node_element) continue;
        const int number = index + 1;
        cXmlNode element(e);
        int status = 0;
        element.getAtribute(status, "status");

        auto record = std::make_unique<sLevelIcon>();
        record->position = iconPosition(index);
        record->level = number;
        record->open = status > 0;

        cButton* icon = cButton::create();
        icon->pos = record->position;
        icon->setButton(source);
        if (icon->sprite) icon->sprite->setPosition(record->position);
        icon->hideNowPicture();
        container->addChild(icon);
        record->icon = icon;

        if (record->open) {
            icon->setStatus(ButtonNormal);
            icon->setClickUpDownMoveCancell(handler, PictureClickUp);
            // Moving the unique_ptr into the list later does not move the record itself, so this
            // address stays good until dropIcons.
            icon->setUserData(record.get());
            if (icon->text) icon->text->setText(number);
        } else {
            icon->setStatus(ButtonDisabled);
            if (icon->text) icon->text->setText(std::string());
        }
        icons.push_back(std::move(record));
        ++index;
    }
}

void cLevelMenu::ShowMenu() {
    setVisible(true);
    // The remembered world and handler go back in, and the new icons start hidden, which is why
    // each is shown afterwards.
    ConstructLevel(world, handler);
    for (auto& r : icons) r->icon->showPicture();
}

void cLevelMenu::HideMenu() {
    for (auto& r : icons) r->icon->hidePicture();
}

const sLevelIcon* cLevelMenu::findIcon(int level) const {
    for (const auto& r : icons)
        if (r->level == level) return r.get();
    return nullptr;
}
