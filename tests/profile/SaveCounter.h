#pragma once
// Counts the files renamed into place by this test program: each save of a document ends
// with exactly one rename of its temporary file over the saved copy.
#include <string>

// Renames whose target path ends with `suffix`, since the program started.
int renamesOnto(const std::string& suffix);
