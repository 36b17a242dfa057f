#pragma once
// The designer's layers over the played frame of `egg play`: the physics shapes of the level
// (ShapeOverlay, where the camera shows them) and a message panel (a content file that no
// longer loads: the lint's lines). With neither, the frame is the game's own picture. The
// scene and the layers are drawn by one renderer in one pass.
#include <string>

#include "engine/Renderer.h"

class PlayOverlay {
public:
    void setShapes(bool on) { shapes_ = on; }
    bool shapes() const { return shapes_; }
    void toggleShapes() { shapes_ = !shapes_; }
    // Lines shown over the top of the frame until cleared ("" clears).
    void setMessage(const std::string& text) { message_ = text; }
    const std::string& message() const { return message_; }
    bool active() const { return shapes_ || !message_.empty(); }

    // Renders the running scene of the director into `frame` with the layers that are on.
    void render(engine::Frame& frame);

private:
    engine::Renderer renderer_;
    bool shapes_ = false;
    std::string message_;
};
