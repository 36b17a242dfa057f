#pragma once
// The drawing backend of a headless run (`--renderer soft|gles`). GLES falls back to the
// software renderer, with a message, when no context can be made or the command was built
// without it.
#include <memory>
#include <string>

#include "platform/headless/RunOptions.h"
#include "engine/RenderBackend.h"

namespace gles {
class HeadlessGles;
}

class BackendChoice {
public:
    BackendChoice();
    ~BackendChoice();
    BackendChoice(const BackendChoice&) = delete;
    BackendChoice& operator=(const BackendChoice&) = delete;

    // The backend `renderer` names ("gles"; anything else: null, the software renderer).
    // On a fallback, writes "<command>: <why>; drawing in software" to stderr.
    engine::RenderBackend* start(const std::string& renderer, const char* command);
    // Whether this egg has the GLES backend at all.
    static bool glesBuiltIn();

private:
    std::unique_ptr<gles::HeadlessGles> gles_;
};
