#pragma once
// What draws a frame: the renderer collects and sorts the frame's quads once (the draw
// list), and a backend turns that list into pixels. The software renderer draws into
// memory; a GPU backend draws into its own surface and copies the picture out only when
// asked to.
#include <cstdint>
#include <vector>

#include "engine/Frame.h"
#include "engine/QuadCommand.h"
#include "engine/Types.h"

namespace engine {

// A frame's sorted draw list: commands[order[0]], commands[order[1]], ... back to front,
// with the transform from design space to frame pixels (x right, rows top to bottom).
struct DrawList {
    const std::vector<QuadCommand>* commands = nullptr;
    const std::vector<uint32_t>* order = nullptr;
    AffineTransform designToFrame;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // "soft", "gles", ...
    virtual const char* backendName() const = 0;
    // Draws `list` onto a picture of width x height pixels cleared to `clear`. With
    // `readback`, the picture is also left in it (resized to width x height, rows top to
    // bottom); without, it stays where the backend draws (a window, a GPU surface).
    // False when nothing could be drawn (a lost context, ...).
    virtual bool drawFrame(const DrawList& list, int width, int height, const Color4B& clear, Frame* readback) = 0;
};

}  // namespace engine
