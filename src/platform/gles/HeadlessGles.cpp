/*
 * Brings up a headless context and then its renderer, setting renderer_ only once both work, so
 * that pointer doubles as the started flag.
 */
#include "platform/gles/HeadlessGles.h"

namespace gles {

HeadlessGles::~HeadlessGles() {
    // GL deletes names in the current context, which may be another one by now.
    if (renderer_) context_.makeCurrent();
    renderer_.reset();
    context_.destroy();
}

bool HeadlessGles::start(std::string& error) {
    if (renderer_) return true;
    std::string why;
    if (!context_.createHeadless(why)) {
        error = "cannot make an OpenGL ES 2 context: " + why;
        return false;
    }
    auto r = std::make_unique<GlesRenderer>(GlesRenderer::Target::Offscreen);
    if (!r->init(why)) {
        error = "cannot start the OpenGL ES 2 renderer: " + why;
        // The renderer goes while its context still exists.
        r.reset();
        context_.destroy();
        return false;
    }
    renderer_ = std::move(r);
    return true;
}

}  // namespace gles
