#pragma once
// `egg play`: the game in a desktop window, or the headless demo when there is no display.

// `commonOptions` is the help text of the options shared with `egg run`.
int playCommand(int argc, char** argv, const char* commonOptions);
