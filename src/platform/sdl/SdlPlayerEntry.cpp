// The entry point of the egg-sdl module: `egg play` loads the module (and with it SDL2 and
// SDL2_mixer) only when it opens a window, so `egg run` and `egg lint` never load SDL.
#include "platform/sdl/SdlPlayer.h"
#include "platform/sdl/SdlPlayerLoader.h"

// Returns 1 when the window opened and the session ran (its exit status in `status`), 0 when
// no window could be opened (the reason in `error`), -1 when the caller was built against
// another version of the module.
extern "C" __attribute__((visibility("default"))) int egg_sdl_play(int abi, const RunOptions* options,
                                                                   std::string* error, int* status) {
    if (abi != SdlPlayerLoader::kAbi || !options || !error || !status) return -1;
    SdlPlayer player(*options);
    if (!player.openWindow(*error)) return 0;
    *status = player.run(*error);
    return 1;
}
