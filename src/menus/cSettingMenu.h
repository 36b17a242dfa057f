#pragma once
// The settings pop-up: four switches (sound effects, music, vibration, mirrored controls),
// each showing frame 1 when on and frame 0 when off, kept in the profile; a caption and a
// home button that lives in the game root's top layer.
#include <string>

#include "widgets/cPicture.h"

class cButton;
class cText;

class cSettingMenu : public cPicture {
public:
    static cSettingMenu* create();  // autoreleased
    cSettingMenu();
    ~cSettingMenu() override;
    // Leaving the scene (the end of the game) gives back the parts kept in other layers.
    void onExit() override;

    // Reads the screen's file (top element "main"); false when it cannot be read.
    bool loadFromXML(const std::string& path);
    void ShowMenu();
    void HideMenu();
    // Every switch to frame 0, then frame 1 where its setting is on.
    void updateswitchs();
    void update(float dt) override;

    // Switch handlers, registered for the finger going down on a switch.
    static void ClickSound(ePictureClickStatus status, void* sender, engine::Touch* touch, engine::EventTouch* event);
    static void ClickMusic(ePictureClickStatus status, void* sender, engine::Touch* touch, engine::EventTouch* event);
    static void ClickVibration(ePictureClickStatus status, void* sender, engine::Touch* touch,
                               engine::EventTouch* event);
    static void ClickLeftRight(ePictureClickStatus status, void* sender, engine::Touch* touch,
                               engine::EventTouch* event);

    cText* caption = nullptr;
    cPicture* soundSwitch = nullptr;
    cPicture* musicSwitch = nullptr;
    cPicture* vibrationSwitch = nullptr;
    cPicture* leftRightSwitch = nullptr;
    cButton* homeButton = nullptr;

private:
    // The settings screen that owns the switch `sender`, or null.
    static cSettingMenu* ownerOf(void* sender);
};
