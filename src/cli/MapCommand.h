#pragma once
// egg map W:L FILE.png [--scale S] [--input SCRIPT] [options]: the whole level in one picture,
// with the designer's overlays. Exit 0 done, 1 the picture could not be made, 2 bad usage.
int mapCommand(int argc, char** argv, int first);
