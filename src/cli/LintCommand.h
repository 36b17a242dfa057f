#pragma once
// egg lint [--content DIR] [FILE...]: checks content files; exit 0 without errors, 1 with
// errors, 2 for bad usage.
int lintCommand(int argc, char** argv, int first);
