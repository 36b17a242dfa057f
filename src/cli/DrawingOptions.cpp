/*
 * Holds the help text of the drawing options and settles how many renderer threads a command gets
 * when none were asked for.
 */
#include "cli/DrawingOptions.h"

#include <algorithm>
#include <thread>

const char* const kDrawingOptionsHelp =
    "  --threads N         threads of the software renderer (1 to 64); default 1 (run) or\n"
    "                      one per core, at most 8 (play); the frames are the same for any N\n"
    "  --draw-every-frame  (run) render every frame as a device does, not only the shot frames\n"
    "  --frame-times FILE  one line a frame: frame number, update ms, draw ms\n"
    "  --renderer soft|gles  drawing backend: the software renderer, or OpenGL ES 2 (EGL); with\n"
    "                      no GLES context it draws in software; default soft (run), gles (play)\n";

void applyDrawingDefaults(RunOptions& options, bool isRun) {
    // A positive count is already settled and is kept.
    if (options.threads > 0) return;
    if (isRun) {
        options.threads = 1;
        return;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1,
    // and 16 cores into 8.
    options.threads = int(std::clamp(cores, 1u, 8u));
}
