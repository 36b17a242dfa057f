#pragma once
// The drawing options of egg run and egg play: their help lines and defaults.
#include "RunOptions.h"

// Help lines of --threads, --draw-every-frame and --frame-times.
extern const char* const kDrawingOptionsHelp;

// Fills in what the command line left open: one renderer thread for `run` (its frames are
// the same on every machine either way), a thread per core, at most 8, for `play`.
void applyDrawingDefaults(RunOptions& options, bool isRun);
