#pragma once
// The OpenGL ES 2 drawing backend: draws a frame's sorted draw list with the GPU.
//
// Quads go into one vertex buffer; a run of quads that share a texture and a blend
// function is one draw call. Texels are taken as they are (straight alpha, as the software
// renderer takes them), multiplied by the quad colour with the software renderer's 8-bit
// arithmetic and blended with the quad's GL blend factors (additive blending weighted in the
// shader, also as in software), so the pictures of both backends agree to a small rounding
// difference of the filtering and of the blending unit. Quads the
// software renderer leaves out (unknown blend factors drawn as alpha blending, (ZERO, ONE),
// fully transparent alpha-blended colours, corners that are not finite) are treated the same
// way here.
//
// The GL rasteriser decides a pixel whose centre lies exactly on an edge by its own rule;
// the software renderer takes left and top edges and leaves right and bottom ones. Every
// quad is moved by a small fraction of a pixel up and to the left (its texture coordinates
// moved back by the same amount), so those pixels fall the same way on both.
//
// Offscreen (the default) it draws into a framebuffer object of the frame's size, rows
// stored top row first, so a readback is one glReadPixels; for a window it draws into the
// default framebuffer, scaled into the frame's place in the window. Needs a current GLES 2 context for its whole life; no memory is
// allocated per frame once the buffers have their size.
#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gles/GlesTextureCache.h"
#include "engine/RenderBackend.h"

namespace gles {

class GlesRenderer : public engine::RenderBackend {
public:
    enum class Target { Offscreen, Window };

    explicit GlesRenderer(Target target = Target::Offscreen);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Compiles the shaders and makes the buffers; false with a message.
    bool init(std::string& error);

    const char* backendName() const override { return "gles"; }
    bool drawFrame(const engine::DrawList& list, int width, int height, const engine::Color4B& clear,
                   engine::Frame* readback) override;

    // Window target: the window's drawable size and the frame's place in it (x, y from the
    // top left, in drawable pixels); outside that place the window is black. Without a call
    // the frame fills the window. A readback of a window frame needs the place to have the
    // frame's size (drawFrame() is false otherwise).
    void setWindowPlace(int windowWidth, int windowHeight, int x, int y, int width, int height);

    // Draw calls of the last frame, and quads drawn.
    int drawCalls() const { return drawCalls_; }
    int quadsDrawn() const { return quads_; }
    const GlesTextureCache& textures() const { return *textures_; }
    // GL errors seen so far by any GLES renderer of the process (debug builds; 0 in release
    // builds, which do not check).
    static long glErrorCount();
    // "renderer (version)" of the GL driver.
    const std::string& driverName() const { return driver_; }

    // Most quads in one draw call (their indices fit 16 bits).
    static constexpr int kMaxBatchQuads = 16384;
    // How far every quad is moved up and left, in pixels (a step of the GL sub-pixel grid).
    static constexpr float kEdgeNudge = 1.f / 256.f;
    // How far texture coordinates are pushed right and down, in texels.
    static constexpr float kTexelPush = 1.f / 1024.f;

private:
    struct Vertex {
        float x, y;  // frame pixels
        float u, v;  // normalised texture coordinates
        uint8_t r, g, b, a;
    };
    bool ensureTarget(int width, int height);
    void flush();
    void releaseGL();

    Target target_;
    GLuint program_ = 0;
    GLint viewLoc_ = -1, texLoc_ = -1, addLoc_ = -1;
    GLuint vbo_ = 0, ibo_ = 0;
    GLuint fbo_ = 0, colorTex_ = 0;
    int fboW_ = 0, fboH_ = 0;
    int windowW_ = 0, windowH_ = 0, placeX_ = 0, placeY_ = 0, placeW_ = 0, placeH_ = 0;
    std::unique_ptr<GlesTextureCache> textures_;
    std::vector<Vertex> vertices_;
    std::vector<uint8_t> rowTemp_;
    int batchQuads_ = 0;
    int drawCalls_ = 0, quads_ = 0;
    std::string driver_;
};

}  // namespace gles
