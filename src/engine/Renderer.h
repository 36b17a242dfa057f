#pragma once
// The renderer: nodes submit textured quads during a visit; render() stable-sorts them by
// global z into the frame's draw list and hands that to the software rasteriser, which
// draws it into an RGBA frame with the blend factors. The sorted draw list (commands() in
// the order of drawList()) is all a drawing backend needs: render(backend, ...) hands it to
// another backend (RenderBackend), and the renderer is itself the software backend.
//
// With more than one thread the frame is cut into bands of rows, drawn by a small fixed
// pool; every band is clipped, nothing is shifted, so the frame is byte for byte the one a
// single thread draws. No memory is allocated per frame once the command list has reached
// its size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Frame.h"
#include "engine/QuadCommand.h"
#include "engine/RenderBackend.h"
#include "engine/SoftRasteriser.h"
#include "engine/Types.h"

namespace engine {
class Node;
class RenderThreadPool;

class Renderer : public RenderBackend {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts collecting a frame whose design space maps to `frame` with this transform.
    void begin(const AffineTransform& designToFrame);
    void addQuad(const QuadCommand& cmd);
    // Draws the collected commands into the frame (after clearing it to `clear`). The
    // commands stay available through commands() until the next begin().
    void render(Frame& frame, const Color4B& clear = Color4B(0, 0, 0, 255));
    // Visits the scene and renders it in one go.
    void renderScene(Node* scene, Frame& frame, const AffineTransform& designToFrame,
                     const Color4B& clear = Color4B(0, 0, 0, 255));
    // Sorts the collected commands and has `backend` draw them at width x height (`this`
    // draws in software); with `readback` the picture ends up there too.
    bool render(RenderBackend& backend, int width, int height, const Color4B& clear, Frame* readback);
    bool renderScene(Node* scene, RenderBackend& backend, int width, int height,
                     const AffineTransform& designToFrame, const Color4B& clear, Frame* readback);
    // The draw list of the last render().
    DrawList sortedList() const { return DrawList{&commands_, &sorted_, designToFrame_}; }

    // RenderBackend: rasterises any draw list in software, into `readback` (or into a frame
    // of its own when there is none).
    const char* backendName() const override { return "soft"; }
    bool drawFrame(const DrawList& list, int width, int height, const Color4B& clear, Frame* readback) override;
    size_t commandCount() const { return commands_.size(); }
    const std::vector<QuadCommand>& commands() const { return commands_; }
    // Indices into commands(), back to front, as the last render() drew them.
    const std::vector<uint32_t>& drawList() const { return sorted_; }

    // Threads drawing a frame (1: the calling thread alone). Clamped to 1..kMaxThreads.
    void setThreads(int threads);
    int threads() const { return threads_; }
    static constexpr int kMaxThreads = 64;

private:
    void sortCommands();
    void rasterise(const DrawList& list, Frame& frame, const Color4B& clear);
    static void drawBandTask(void* self, int band, int worker);

    AffineTransform designToFrame_;
    std::vector<QuadCommand> commands_;
    std::vector<uint32_t> sorted_;
    SoftRasteriser rasteriser_;
    std::vector<SoftRasteriser::Scratch> scratch_;  // one per thread
    std::unique_ptr<RenderThreadPool> pool_;
    int threads_ = 1;
    // The frame being drawn by the bands.
    Frame* target_ = nullptr;
    Color4B clear_;
    int bands_ = 1;
    Frame ownFrame_;  // the picture of drawFrame() without a readback frame
};

}  // namespace engine
