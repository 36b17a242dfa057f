#pragma once
// The level icons of one world, sixteen to a page (4 columns by 4 rows, pages side by side),
// built from the world's element of the profile's progress tree. The icons are rebuilt every
// time the menu is shown, so they always reflect the saved progress.
#include <memory>
#include <string>
#include <vector>

#include "widgets/ePictureClickStatus.h"
#include "engine/Layer.h"
#include "engine/Types.h"
#include "menus/sLevelIcon.h"

class cButton;
class cMusic;
class cPicture;

class cLevelMenu : public engine::Layer {
public:
    // Level records of a world given an icon; records beyond are not levels of the game
    // (shipped worlds have 8 to 12).
    static constexpr int kMaxLevels = 256;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 4;
    static constexpr float kPageWidth = 750.f;
    static constexpr float kColumnStep = 155.f;
    static constexpr float kRowStep = 175.f;
    static constexpr float kFirstX = 430.f;
    static constexpr float kFirstY = 670.f;
    static constexpr int kContainerZ = 50;

    static cLevelMenu* create();  // autoreleased
    cLevelMenu();
    ~cLevelMenu() override;

    // Loads the icon templates and creates the icon container; false when the file or its
    // "main" element is missing (the menu then builds no icons).
    bool loadFromXML(const std::string& path);
    // Remembers the world and the click handler of open icons and rebuilds the icons.
    void ConstructLevel(int world, PictureClickCallback handler);
    // Makes the menu visible, rebuilds the icons and shows them.
    void ShowMenu();
    // Hides every icon; the menu node itself stays visible.
    void HideMenu();

    // Position of the icon in slot `index` (0-based, document order) inside the container.
    static engine::Vec2 iconPosition(int index);

    int getWorld() const { return world; }
    const std::vector<std::unique_ptr<sLevelIcon>>& getIcons() const { return icons; }
    // The record of level `level` (1-based), or null.
    const sLevelIcon* findIcon(int level) const;
    cButton* getIconTemplate() const { return iconTemplate; }
    cButton* getHardIconTemplate() const { return hardIconTemplate; }
    cPicture* getContainer() const { return container; }

private:
    void dropIcons();
    cButton* loadButton(class cXmlNode* mainNode, const char* name);

    cButton* iconTemplate = nullptr;
    cButton* hardIconTemplate = nullptr;
    cPicture* container = nullptr;
    std::vector<std::unique_ptr<sLevelIcon>> icons;
    int world = 0;
    PictureClickCallback handler = nullptr;
    // Loaded with the file, never shown or played.
    cMusic* unusedMusic = nullptr;
    cPicture* seasonLight = nullptr;
    cButton* buttonLeft = nullptr;
    cButton* buttonRight = nullptr;
};
