#pragma once
// The whole level in one picture: the parallax background stretched behind, every background
// tile and object of the object layer where it is now, without the head-up display; then the
// designer's overlays on top: the outline of each object coloured by its kind, the links from
// each switch to the things it drives with their numbers, the egg's start, and the path an egg
// took (PathTrace). Everything is drawn by the game's renderer in one pass.
#include <string>
#include <vector>

#include "platform/headless/PathTrace.h"
#include "engine/Renderer.h"
#include "engine/Types.h"

class cBoard;
class cEntity;

class LevelMap {
public:
    enum Kind { KindNone, KindTrap, KindLoot, KindEnemy, KindBoss, KindPitStop, KindExit, KindSwitch };
    struct Overlays {
        bool background = true;  // the parallax set behind the level
        bool kinds = true;       // outlines by kind
        bool links = true;       // switch -> driven object, with the link number
        bool start = true;       // where the egg starts
        bool path = true;        // the PathTrace given to draw()
        bool shapes = false;     // every fixture and joint as Box2D has them
    };
    // Largest side of a picture: beyond it a scale is refused, not a huge allocation made.
    static constexpr int kMaxSide = 16384;
    // The default scale makes the longer side at most this many pixels.
    static constexpr int kDefaultLongSide = 4096;

    static engine::Color4B colourOf(Kind k);
    static const char* nameOf(Kind k);
    static Kind kindOf(const cEntity& e);
    // Scale for a level of `world` pixels so the longer side fits kDefaultLongSide (at most 1).
    static float defaultScale(const engine::Vec2& world);
    // The picture size for a scale; false when it is empty or beyond kMaxSide.
    static bool pictureSize(const engine::Vec2& world, float scale, int& width, int& height);
    // The bounds of an entity's fixtures, its joint children's included, in world pixels;
    // false when it has no body.
    static bool boundsOf(const cEntity& e, engine::Rect& out);

    // Draws `board` as it is now into `out` at `scale` (frame pixels per world pixel). The board's
    // pictures are placed and shown for the whole world first (the camera's culling is lifted).
    // False with a message when the picture cannot be made.
    bool draw(cBoard& board, float scale, const Overlays& overlays, const PathTrace* path, engine::Frame& out,
              std::string& error);

private:
    engine::Renderer renderer_;
};
