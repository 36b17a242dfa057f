#pragma once
// A GLES 2 backend that needs no display: a headless EGL context with an offscreen
// renderer, made together and destroyed in the right order (the renderer's GL objects
// before their context).
#include <memory>
#include <string>

#include "platform/gles/EglContext.h"
#include "platform/gles/GlesRenderer.h"

namespace gles {

class HeadlessGles {
public:
    HeadlessGles() = default;
    ~HeadlessGles();
    HeadlessGles(const HeadlessGles&) = delete;
    HeadlessGles& operator=(const HeadlessGles&) = delete;

    // False with a message ("cannot make an OpenGL ES 2 context: ...") when no context can
    // be made on this machine; then nothing is left behind.
    bool start(std::string& error);
    bool isStarted() const { return renderer_ != nullptr; }
    GlesRenderer& renderer() { return *renderer_; }
    // Makes the context current on the calling thread again.
    bool makeCurrent() { return context_.makeCurrent(); }

private:
    EglContext context_;
    std::unique_ptr<GlesRenderer> renderer_;
};

}  // namespace gles
