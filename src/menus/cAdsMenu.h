#pragma once
// The more-games pop-up: a gallery of other games, one page each, swiped one page at a time
// with a spring back for short swipes; a row of page dots with a highlight on the current
// page, an install button that opens the current game's store page, and a home button in
// the game root's top layer.
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "menus/sAdsPage.h"

class cPicture;
class cButton;

namespace engine {
class EventListenerTouchAllAtOnce;
class Touch;
class EventTouch;
}  // namespace engine

class cAdsMenu : public engine::Layer {
public:
    static constexpr int kPageWidth = 650;
    static constexpr float kSnapThreshold = 0.15f;
    static constexpr float kSnapSpeed = 1300.f;

    static cAdsMenu* create();  // autoreleased
    cAdsMenu();
    ~cAdsMenu() override;
    // Leaving the scene (the end of the game) gives back the parts kept in other layers.
    void onExit() override;

    // Reads the screen's file (top element "main"); false when it cannot be read.
    bool loadFromXML(const std::string& path);
    // Places the pages side by side and makes one dot per page plus the highlight.
    void resizerect();
    void ShowMenu();
    void HideMenu();
    // Puts the highlight on the current page's dot and shows the install button.
    void updateCurrentPage();
    void update(float dt) override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::EventTouch* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::EventTouch* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::EventTouch* event);

    // The record of the page shown, or null when there are no pages.
    const sAdsPage* currentPageRecord() const;
    int getCurrentPage() const { return currentPage; }
    int getPageCount() const { return pageCount; }

    std::vector<sAdsPage> pages;
    std::vector<cPicture*> dots;
    cPicture* dotTemplate = nullptr;
    cPicture* highlight = nullptr;
    cButton* homeButton = nullptr;
    cButton* installButton = nullptr;
    int pageCount = 0;
    int currentPage = 0;
    int pageWidth = kPageWidth;
    float snapThreshold = kSnapThreshold;
    float snapSpeed = kSnapSpeed;
    float offset = 0.f;
    float swipe = 0.f;
    float lastTouchX = 0.f;
    bool held = false;
    bool moving = false;

private:
    void enableTouches(bool on);
    // Fraction of a page in `distance` (the part after the whole pages, with its sign).
    float pageFraction(float distance) const;
    void snap(float dt);
    void detachOutsideParts();

    engine::EventListenerTouchAllAtOnce* listener_ = nullptr;
};
