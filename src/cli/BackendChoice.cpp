/*
 * Starts the OpenGL ES renderer when it is asked for by name, and returns null, meaning software
 * drawing, when another is named, it fails to start or it is not built in.
 */
#include "cli/BackendChoice.h"

#include <cstdio>

#if EGG_HAVE_GLES
#include "platform/gles/HeadlessGles.h"
#else
namespace gles {
// Empty but complete, so that the destructor below can delete what gles_ holds.
class HeadlessGles {};
}  // namespace gles
#endif

BackendChoice::BackendChoice() = default;
BackendChoice::~BackendChoice() = default;

bool BackendChoice::glesBuiltIn() {
#if EGG_HAVE_GLES
    return true;
#else
    return false;
#endif
}

engine::RenderBackend* BackendChoice::start(const std::string& renderer, const char* command) {
    if (renderer != "gles") return nullptr;
#if EGG_HAVE_GLES
    auto g = std::make_unique<gles::HeadlessGles>();
    std::string error;
    if (g->start(error)) {
        // Kept only after a successful start; the returned renderer comes from this object, so it
        // must not outlive it.
        gles_ = std::move(g);
        return &gles_->renderer();
    }
    std::fprintf(stderr, "%s: %s; drawing in software\n", command, error.c_str());
#else
    std::fprintf(stderr, "%s: this egg was built without the OpenGL ES backend; drawing in software\n", command);
#endif
    return nullptr;
}
