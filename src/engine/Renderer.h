#pragma once
// The software renderer: nodes submit textured quads during a visit; render() stable-sorts
// them by global z and rasterises them into an RGBA frame with the blend factors.
//
// Rasterising: a quad is an affine-transformed parallelogram (or, when its corners or
// texture coordinates are not affine, the two triangles BL-BR-TL and BR-TR-TL). A pixel is
// covered when its centre lies inside; left and top edges are inclusive, right and bottom
// edges exclusive, so quads that share an edge never draw a pixel twice. The texture is
// sampled with its filter (the min filter when minified) and wrap modes; the texel is
// multiplied by the quad colour, then blended with the GL factors (an unknown factor makes
// the quad use the default alpha blending). No memory is allocated per frame once the
// command list has reached its size.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {
class Texture2D;
class Node;

// An RGBA8 picture, rows top to bottom.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    void resize(int w, int h);
    void clear(const Color4B& c);
    Color4B pixel(int x, int y) const;
    bool savePNG(const std::string& path) const;
};

struct QuadCommand {
    float globalZ = 0.f;
    uint32_t order = 0;
    const Texture2D* texture = nullptr;  // null: a flat-coloured quad (the caller keeps it alive)
    Vec2 pos[4];  // world (design) space: BL, BR, TL, TR
    Vec2 uv[4];   // texture units
    Color4B color;
    BlendFunc blend;
};

class Renderer {
public:
    // Starts collecting a frame whose design space maps to `frame` with this transform.
    void begin(const AffineTransform& designToFrame);
    void addQuad(const QuadCommand& cmd);
    // Draws the collected commands into the frame (after clearing it to `clear`). The
    // commands stay available through commands() until the next begin().
    void render(Frame& frame, const Color4B& clear = Color4B(0, 0, 0, 255));
    // Visits the scene and renders it in one go.
    void renderScene(Node* scene, Frame& frame, const AffineTransform& designToFrame,
                     const Color4B& clear = Color4B(0, 0, 0, 255));
    size_t commandCount() const { return commands_.size(); }
    const std::vector<QuadCommand>& commands() const { return commands_; }

private:
    void rasterise(Frame& frame, const QuadCommand& cmd) const;

    AffineTransform designToFrame_;
    std::vector<QuadCommand> commands_;
    std::vector<uint32_t> sorted_;
};

}  // namespace engine
