#pragma once
// What the screens ask of the game root around them, filled by the root. Null entries: the
// screen holds its parts itself, and starting a level does nothing.
namespace engine {
class Node;
}

struct sMenuHost {
    engine::Node* topLayer = nullptr;    // home buttons of the screens
    engine::Node* popupLayer = nullptr;  // pop-up screens, centred on the design size
    void (*startGameLevel)() = nullptr;  // leave the menus and start the chosen level
};
