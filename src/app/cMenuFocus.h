#pragma once
// The keyboard and the gamepad in the menus (a desktop addition; touches are untouched): the
// arrows move a focus ring over the buttons of the screen in front, enter or space (the pad's A)
// presses the focused one, esc (the pad's B) takes the screen's way back, and on the title
// screen quits. The ring shows only once a key has been used.
#include <string>
#include <vector>

#include "engine/Node.h"

class cPicture;
class cGameRoot;

namespace engine {
class Sprite;
}

class cMenuFocus : public engine::Node {
public:
    static cMenuFocus* create();

    // A key the head-up display did not take. True when the menus used it.
    bool onKey(const std::string& name, bool down);
    void update(float dt) override;

    // The buttons a key can reach now: shown, listening, with a click handler, on screen.
    static std::vector<cPicture*> reachable(engine::Node* scene);
    // The button the arrow `dir` ("left", "right", "up", "down") moves to from `from`.
    static cPicture* next(const std::vector<cPicture*>& buttons, cPicture* from, const std::string& dir);

    cPicture* focused() const { return focused_; }
    ~cMenuFocus() override;

private:
    cMenuFocus();
    void setFocus(cPicture* p);
    static bool stillReachable(cPicture* p);
    void press(cPicture* button);
    bool goBack();
    void placeRing();

    cPicture* focused_ = nullptr;  // held; let go in the first frame it is not reachable
    engine::Sprite* ring_ = nullptr;
};
